/*
 * Keeps the current theme index and pushes each change of it to the registered swap components.
 * Load takes what the scene gives, and Awake fills the gaps with generated textures and default
 * colours. After that OnPlayerMove compares the distance with the next threshold and calls
 * ChangeTheme, which steps the index and starts a swap on each component. The static methods reach
 * the manager through the shared instance, so they depend on its Awake having run. The component
 * lists hold raw pointers, which is why components must take themselves off before they go.
 */
#include "effects/ThemeManager.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "effects/ThemeSwaps.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"

using engine::Color;

// Set in Awake and emptied in OnDestroy; callers go through Existing or do their own check, since
// it can be empty.
engine::Ref<ThemeManager> ThemeManager::instance;

namespace {
// The generated looks behind the three texture lists: "<look>_<theme>".
struct ThemeTable {
  // Pointer to member, so Load and FillGeneratedLooks can treat the three lists alike.
  std::vector<ThemeManager::TexturePtr> ThemeManager::*list;
  const char* field;
  const char* look;
};
const ThemeTable kTables[] = {
    {&ThemeManager::block, "block", "ThemeBlock"},
    {&ThemeManager::teak_1, "teak_1", "ThemeFloor"},
    {&ThemeManager::teak_2, "teak_2", "ThemeWood"},
};

// The lamp colour of each theme: night neon, timber-yard amber, frost pink.
const Color kColors[ThemeManager::kThemes] = {Color::From255(120, 230, 255), Color::From255(255, 168, 48),
                                              Color::From255(255, 110, 210)};

// A component entered twice would get two swaps for one theme change, the second cutting off the
// first.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// Has to run before Awake for change_disntance to count towards the first threshold, which Awake
// copies from it.
void ThemeManager::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  for (const ThemeTable& t : kTables) {
    std::vector<std::string> paths;
    if (!context.Read(entry, t.field, paths)) continue;
    if (paths.size() != kThemes) context.Error(std::string(t.field) + " needs one texture for each of the three themes");
    auto& list = this->*t.list;
    list.clear();
    for (const std::string& p : paths) list.push_back(engine::RenderAssets::LoadTexture(p));
  }
  if (auto it = entry.find("color"); it != entry.end()) {
    // All or nothing: one bad entry ends the loop and the existing colours stay. Three numbers get
    // an alpha of 1.
    bool ok = it->is_array() && it->size() == kThemes;
    std::vector<Color> colors;
    for (size_t i = 0; ok && i < it->size(); ++i) {
      const auto& c = (*it)[i];
      ok = c.is_array() && (c.size() == 3 || c.size() == 4) &&
           std::all_of(c.begin(), c.end(), [](const nlohmann::json& v) { return v.is_number(); });
      if (ok) colors.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f);
    }
    if (ok)
      color = colors;
    else
      context.Error("color needs three [r, g, b] or [r, g, b, a] in 0..1, one for each theme");
  }
  context.Read(entry, "swap_time", swap_time);
  // Read into a local, so a refused value never reaches the member and the earlier distance stays
  // in force.
  float distance = change_disntance;
  if (context.Read(entry, "change_disntance", distance)) {
    if (distance > 0.0f)
      change_disntance = distance;
    else
      context.Error("change_disntance must be above 0 (a theme change every frame otherwise)");
  }
}

void ThemeManager::Awake() {
  instance = this;
  next_distance = change_disntance;
  FillGeneratedLooks();
  // A theme to begin in, for pictures of each theme (--set startTheme=N).
  // A value given but not a number reads as -1, so it is refused like any other.
  const std::string given = engine::Settings::GetString("startTheme");
  const double start = engine::Settings::GetNumber("startTheme", given.empty() ? 0.0 : -1.0);
  // Accepts just 0, 1 and 2: 1.5 differs from its floor, 3 is out of range, and a NaN fails every
  // comparison.
  const bool whole = start >= 0.0 && start < kThemes && start == std::floor(start);
  theme_index = whole ? static_cast<int>(start) : 0;
  if (!whole) engine::Debug::LogWarning("ThemeManager: startTheme " + given + " is not a theme (0 to 2); starting in 0");
}

// If a second manager has taken over the instance, the first one's end must not clear it.
void ThemeManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

// Resizing cuts a long list and pads a short one with nulls, and each null then gets its generated
// texture, for example "Textures/ThemeBlock_1" for entry 1 of block. Colours aren't patched one by
// one: a list of the wrong size is replaced as a whole.
void ThemeManager::FillGeneratedLooks() {
  for (const ThemeTable& t : kTables) {
    auto& list = this->*t.list;
    list.resize(kThemes);
    for (int i = 0; i < kThemes; ++i)
      if (!list[i]) list[i] = engine::RenderAssets::LoadTexture(std::string("Textures/") + t.look + "_" + std::to_string(i));
  }
  if (color.size() != kThemes) color.assign(std::begin(kColors), std::end(kColors));
}

// Also treats a manager already marked destroyed as absent, since the reference may still lead to
// it.
ThemeManager* ThemeManager::Existing() {
  ThemeManager* m = instance.Get();
  if (m && !m->IsDestroyed()) return m;
  engine::Debug::LogWarning("ThemeManager not Exist");
  return nullptr;
}

void ThemeManager::AddTextureSwap(TextureSwapComp* comp) {
  if (ThemeManager* m = Existing()) AddOnce(m->texture_swaps, comp);
}

void ThemeManager::RemoveTextureSwap(TextureSwapComp* comp) {
  if (ThemeManager* m = Existing()) Erase(m->texture_swaps, comp);
}

void ThemeManager::AddColorSwap(ColorSwapComp* comp) {
  if (ThemeManager* m = Existing()) AddOnce(m->color_swaps, comp);
}

void ThemeManager::RemoveColorSwap(ColorSwapComp* comp) {
  if (ThemeManager* m = Existing()) Erase(m->color_swaps, comp);
}

ThemeManager::TexturePtr ThemeManager::GetThemeBlockTexture() {
  ThemeManager* m = Existing();
  return m ? m->ThemeTexture(3, m->theme_index) : nullptr;
}

ThemeManager::TexturePtr ThemeManager::GetThemeFloorTextrue() {
  ThemeManager* m = Existing();
  return m ? m->ThemeTexture(1, m->theme_index) : nullptr;
}

// Maps a component's texture_index to a list; an index of 0, the component's default, gets null
// and so keeps its own look. The size test covers a list that has not been filled yet.
ThemeManager::TexturePtr ThemeManager::ThemeTexture(int texture_index, int theme) const {
  if (theme < 0 || theme >= kThemes) return nullptr;
  const std::vector<TexturePtr>* list = texture_index == 3                         ? &block
                                        : texture_index == 2                       ? &teak_2
                                        : texture_index == 1 || texture_index == 4 ? &teak_1
                                                                                   : nullptr;
  return list && theme < static_cast<int>(list->size()) ? (*list)[theme] : nullptr;
}

// White stands in when the colour list is too short for the index.
Color ThemeManager::CurrentColor() const {
  return theme_index < static_cast<int>(color.size()) ? color[theme_index] : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void ThemeManager::PrewarmSwaps(const engine::Material& material, int texture_index, const std::string& shader) {
  // Many pieces can share one material, so each combination of material address, index and shader
  // is done once; emplace reports false for a repeat.
  if (!prewarmed_.emplace(&material, texture_index, shader).second) return;
  // A change always steps to the following theme, so three fades cover every case: 0 to 1, 1 to 2
  // and 2 to 0.
  for (int t = 0; t < kThemes; ++t) {
    const TexturePtr from = ThemeTexture(texture_index, t), to = ThemeTexture(texture_index, (t + 1) % kThemes);
    if (!from || !to) continue;
    // Works on a copy, so the material in use keeps its texture and shader. The copy is prewarmed
    // first with the resting look, then with the fade shader and its second texture.
    engine::Material look = material;
    look.SetMainTexture(from);
    engine::RenderSystem::Get().Prewarm(look);
    look.SetShader(shader);
    look.SetTexture("_SubTex", to);
    engine::RenderSystem::Get().Prewarm(look);
  }
}

// The action goes to every texture swap, so it runs once for each one that finishes, not once for
// the whole change; colour swaps don't get it.
void ThemeManager::ChangeTheme(std::function<void()> action) {
  ThemeManager* m = Existing();
  if (!m) return;
  // Stepped before the swaps start, because CurrentTexture and CurrentColor read it, as does a
  // piece that registers meanwhile.
  m->theme_index = (m->theme_index + 1) % kThemes;
  // Copies: a swap that ends at once may run an action that lays or removes scenery.
  const std::vector<TextureSwapComp*> textures = m->texture_swaps;
  for (TextureSwapComp* comp : textures) {
    // An object that takes no theme texture has nothing to fade to.
    if (TexturePtr to = m->CurrentTexture(comp->texture_index)) comp->SwapTexture(to, m->swap_time, action);
  }
  const std::vector<ColorSwapComp*> colors = m->color_swaps;
  for (ColorSwapComp* comp : colors) comp->SwapColor(m->CurrentColor(), m->swap_time);
}

// With a change distance of 50, a distance of 50 does nothing and 50.1 changes the theme and moves
// the threshold to 100. Adding to the threshold rather than to the distance keeps changes evenly
// spaced. One call makes at most one change, so after a jump to 160 the next calls catch up.
void ThemeManager::OnPlayerMove(float distance) {
  ThemeManager* m = Existing();
  if (!m || !(distance > m->next_distance)) return;
  m->next_distance += m->change_disntance;
  ChangeTheme();
}

// Resets only the threshold; theme_index stays, so a new run goes on in the theme last shown.
void ThemeManager::OnStart() { next_distance = change_disntance; }
