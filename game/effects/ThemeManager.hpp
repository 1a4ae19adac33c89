#pragma once
// The scenery's themes. As the player covers distance the scenery moves to the next of three
// themes: every registered texture swap cross-fades to its theme texture and every registered
// colour swap fades to the theme colour. The swap components register themselves while enabled
// and take the current theme as soon as they do, so a piece laid after a change matches the rest.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Core.hpp"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class TextureSwapComp;
class ColorSwapComp;

class ThemeManager : public engine::Component {
  SKID_COMPONENT(ThemeManager)
 public:
  using TexturePtr = std::shared_ptr<engine::Texture>;
  static constexpr int kThemes = 3;

  // The manager of the scene; empty when there is none.
  static engine::Ref<ThemeManager> instance;

  std::vector<TextureSwapComp*> texture_swaps;
  std::vector<ColorSwapComp*> color_swaps;
  int theme_index = 0;             // 0 to 2
  float change_disntance = 50.0f;  // distance between two theme changes
  float next_distance = 0.0f;      // distance of the next change; change_disntance once created
  float swap_time = 1.5f;          // seconds a theme change takes
  // One entry per theme. Left out of the scene, they are the generated looks.
  std::vector<TexturePtr> block, teak_1, teak_2;
  std::vector<engine::Color> color;

  // Scene fields: "block", "teak_1", "teak_2" (three texture paths each), "color" (three
  // [r, g, b(, a)]), "swap_time", "change_disntance".
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void OnDestroy() override;

  // Each writes "ThemeManager not Exist" and does nothing (answers nothing) without a manager.
  static void AddTextureSwap(TextureSwapComp* comp);
  static void RemoveTextureSwap(TextureSwapComp* comp);
  static void AddColorSwap(ColorSwapComp* comp);
  static void RemoveColorSwap(ColorSwapComp* comp);
  static TexturePtr GetThemeBlockTexture();
  static TexturePtr GetThemeFloorTextrue();
  static void ChangeTheme(std::function<void()> action = {});
  static void OnPlayerMove(float distance);
  // A new run: the next change comes one change distance from its start.
  void OnStart();

  // The texture a swap component with `texture_index` takes in `theme` (null: none).
  TexturePtr ThemeTexture(int texture_index, int theme) const;
  // The current theme's texture and colour, for a swap component that has just registered.
  TexturePtr CurrentTexture(int texture_index) const { return ThemeTexture(texture_index, theme_index); }
  engine::Color CurrentColor() const;
  // Has the renderer draw, ahead of the first theme change, every look a swap component of this
  // material can take: each theme's texture on it, and the fade from each theme to the next.
  void PrewarmSwaps(const engine::Material& material, int texture_index, const std::string& shader);

 private:
  std::set<std::tuple<const engine::Material*, int, std::string>> prewarmed_;
  // The live manager, or null after the warning.
  static ThemeManager* Existing();
  void FillGeneratedLooks();
};
