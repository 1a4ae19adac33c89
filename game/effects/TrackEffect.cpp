#include "effects/TrackEffect.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/GameManager.hpp"
#include "core/Global.hpp"
#include "effects/QiDianEffect.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"

using engine::Color;

namespace {
const Color kOpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The generated looks behind each table: "<look>_<scheme>".
struct TableLook {
  TrackEffect::Sprites TrackEffect::*table;
  const char* field;
  const char* look;
};
const TableLook kTables[] = {
    {&TrackEffect::QidianSprite, "QidianSprite", "StartLine"},
    {&TrackEffect::QidianDimianSprite, "QidianDimianSprite", "StartGround"},
    {&TrackEffect::jiguangSprite, "jiguangSprite", "Laser"},
    {&TrackEffect::SaiDaoSprite, "SaiDaoSprite", "Road"},
    {&TrackEffect::ZhuziSprite, "ZhuziSprite", "Pillar"},
    {&TrackEffect::TongziSprite, "TongziSprite", "Barrel"},
    {&TrackEffect::curve90Sprite, "curve90Sprite", "Curve90"},
    {&TrackEffect::curve180Sprite, "curve180Sprite", "Curve180"},
    {&TrackEffect::curve270Sprite, "curve270Sprite", "Curve270"},
    {&TrackEffect::curve270DiMianSprite, "curve270DiMianSprite", "Curve270Ground"},
};

struct MaterialField {
  TrackEffect::MaterialPtr TrackEffect::*material;
  const char* name;
};
const MaterialField kMaterials[] = {
    {&TrackEffect::zhuziguang_Mat, "zhuziguang_Mat"},
    {&TrackEffect::qidian_TextureMat, "qidian_TextureMat"},
    {&TrackEffect::qidian_dimian_TextureMat, "qidian_dimian_TextureMat"},
    {&TrackEffect::curve90_TextureMat, "curve90_TextureMat"},
    {&TrackEffect::curve180_TextureMat, "curve180_TextureMat"},
    {&TrackEffect::curve270_TextureMat, "curve270_TextureMat"},
    {&TrackEffect::curve270_Texturedimain_Mat, "curve270_Texturedimain_Mat"},
    {&TrackEffect::jiguang_TextureMat, "jiguang_TextureMat"},
    {&TrackEffect::saiDao_TextureMat, "saiDao_TextureMat"},
    {&TrackEffect::Zhuzi_TextureMat, "Zhuzi_TextureMat"},
    {&TrackEffect::Tongzi_TextureMat, "Tongzi_TextureMat"},
    {&TrackEffect::PlaneColorMat, "PlaneColorMat"},
    {&TrackEffect::numColorMat, "numColorMat"},
};

// The track's materials that fade from one scheme's look to the next, and their tables.
struct FadedLook {
  TrackEffect::MaterialPtr TrackEffect::*material;
  TrackEffect::Sprites TrackEffect::*table;
};
const FadedLook kFaded[] = {
    {&TrackEffect::qidian_TextureMat, &TrackEffect::QidianSprite},
    {&TrackEffect::qidian_dimian_TextureMat, &TrackEffect::QidianDimianSprite},
    {&TrackEffect::curve90_TextureMat, &TrackEffect::curve90Sprite},
    {&TrackEffect::curve180_TextureMat, &TrackEffect::curve180Sprite},
    {&TrackEffect::curve270_TextureMat, &TrackEffect::curve270Sprite},
    {&TrackEffect::curve270_Texturedimain_Mat, &TrackEffect::curve270DiMianSprite},
    {&TrackEffect::saiDao_TextureMat, &TrackEffect::SaiDaoSprite},
    {&TrackEffect::Zhuzi_TextureMat, &TrackEffect::ZhuziSprite},
    {&TrackEffect::Tongzi_TextureMat, &TrackEffect::TongziSprite},
};

const char* LookOf(TrackEffect::Sprites TrackEffect::*table) {
  for (const TableLook& t : kTables)
    if (t.table == table) return t.look;
  return "";
}

// Without the game manager there is nothing to run a fade on: the colour is put on at once.
void FadeColor(const TrackEffect::MaterialPtr& target, Color from, Color to, float time,
               std::function<void()> action = {}) {
  if (!target) return;
  if (GameManager* gm = GameManager::Instance()) {
    gm->ChangeColor(target, from, to, time, std::move(action));
    return;
  }
  target->SetColor(to.ToVec4());
  if (action) action();
}
}  // namespace

void TrackEffect::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  for (const TableLook& t : kTables) {
    std::vector<std::string> paths;
    if (!context.Read(entry, t.field, paths)) continue;
    if (paths.size() != 4) context.Error(std::string(t.field) + " needs one texture for each of the four schemes");
    Sprites& table = this->*t.table;
    table.clear();
    for (const std::string& p : paths) table.push_back(engine::RenderAssets::LoadTexture(p));
  }
  for (const MaterialField& m : kMaterials) {
    std::string name;
    if (context.Read(entry, m.name, name)) this->*m.material = engine::RenderAssets::LoadMaterial(name);
  }
  context.Read(entry, "changTime", changTime);
}

void TrackEffect::Awake() {
  PublishInstance();
  // The track's own assets for whatever the scene left out.
  for (const MaterialField& m : kMaterials)
    if (!(this->*m.material)) this->*m.material = engine::RenderAssets::LoadMaterial(m.name);
  FillColorLists();  // a scheme may be asked for before the first frame
}

void TrackEffect::FillColorLists() {
  languangColorList = {Color::From255(13, 255, 246), Color::From255(0, 168, 40), Color::From255(173, 61, 255),
                       Color::From255(219, 104, 1)};
  planeColorList = {Color::From255(12, 28, 32), Color::From255(12, 32, 28), Color::From255(24, 8, 36),
                    Color::From255(32, 16, 12)};
}

int TrackEffect::SchemeId(int id) const {
  if (id >= 0 && id < 4) return id;
  engine::Debug::LogWarning("TrackEffect: track colour " + std::to_string(id) + " does not exist (0 to 3); showing 0");
  return 0;
}

namespace {
// Fills the table's entry for `id` from the generated look if the scene gave none.
TrackEffect::TexturePtr Sprite(TrackEffect::Sprites& table, const char* look, int id) {
  if (table.size() < 4) table.resize(4);
  if (!table[id]) table[id] = engine::RenderAssets::LoadTexture(std::string("Textures/") + look + "_" + std::to_string(id));
  return table[id];
}
}  // namespace

void TrackEffect::Start() {
  FillColorLists();
  // Every scheme's looks are known from the start: the renderer uploads them a little each
  // frame, so the first showing of a scheme mid-run does not read and upload ten textures at
  // once. Scheme by scheme, the one shown first first: they go up in the order they are loaded.
  for (int id = 0; id < 4; ++id)
    for (const TableLook& t : kTables) Sprite(this->*t.table, t.look, id);
  OnResetTrackColorMethod(0);
  // Each fade from one scheme to another, and each scheme's laser, drawn once ahead of the
  // first change (the renderer does it in frames with time to spare).
  for (const FadedLook& f : kFaded) {
    const MaterialPtr& material = this->*f.material;
    if (!material) continue;
    engine::Material look = *material;
    for (int from = 0; from < 4; ++from)
      for (int to = 0; to < 4; ++to) {
        look.SetMainTexture(Sprite(this->*f.table, LookOf(f.table), from));
        look.SetTexture("_SubTex", Sprite(this->*f.table, LookOf(f.table), to));
        engine::RenderSystem::Get().Prewarm(look);
      }
  }
  if (jiguang_TextureMat)
    for (int id = 0; id < 4; ++id) {
      engine::Material look = *jiguang_TextureMat;
      look.SetMainTexture(Sprite(jiguangSprite, "Laser", id));
      engine::RenderSystem::Get().Prewarm(look);
    }
}

void TrackEffect::OnChangeTrackColor(int id) {
  id = SchemeId(id);
  if (GameManager* gm = GameManager::Instance()) gm->StopDoBreathChangColor();
  ChangeTrackColorMethod(id);
  if (QiDianEffect* q = QiDianEffect::Instance()) {
    q->RestAllEffect(id);
    q->OnLoopBreathEffectShow(id);
  }
}

void TrackEffect::ChangeTrackColorMethod(int id) {
  id = SchemeId(id);
  isFromToType = true;
  FadeColor(PlaneColorMat, kOpaqueBlack, planeColorList[id], changTime);
  FadeColor(zhuziguang_Mat, kOpaqueBlack, languangColorList[id], changTime);
  for (const FadedLook& f : kFaded) {
    const MaterialPtr& material = this->*f.material;
    TexturePtr to = Sprite(this->*f.table, LookOf(f.table), id);
    ChangeTrackMethod(material, material ? material->MainTexture() : nullptr, to, isFromToType, changTime);
  }
  if (jiguang_TextureMat) jiguang_TextureMat->SetMainTexture(Sprite(jiguangSprite, "Laser", id));
  FadeColor(numColorMat, kOpaqueBlack, languangColorList[id], changTime);
}

void TrackEffect::OnResetTrackColorMethod(int id) {
  id = SchemeId(id);
  // The barrels keep what their material file gives them.
  const std::pair<MaterialPtr, const TableLook*> reset[] = {
      {qidian_TextureMat, &kTables[0]},          {qidian_dimian_TextureMat, &kTables[1]},
      {curve90_TextureMat, &kTables[6]},         {curve180_TextureMat, &kTables[7]},
      {curve270_TextureMat, &kTables[8]},        {curve270_Texturedimain_Mat, &kTables[9]},
      {jiguang_TextureMat, &kTables[2]},         {saiDao_TextureMat, &kTables[3]},
      {Zhuzi_TextureMat, &kTables[4]},
  };
  for (const auto& [material, t] : reset) ResetMatTexture(material, Sprite(this->*(t->table), t->look, id));
}

void TrackEffect::OnComboBreathEffect() {
  // Back to the colour of the scheme shown when the white is reached, not when the combo began.
  MaterialPtr light = zhuziguang_Mat;
  std::vector<Color> lights = languangColorList;
  FadeColor(light, kOpaqueBlack, kWhite, 0.5f, [light, lights] {
    const int id = Global::Instance()->CurColorId;
    FadeColor(light, kOpaqueBlack, lights[id >= 0 && id < static_cast<int>(lights.size()) ? id : 0], 1.0f);
  });
}

void TrackEffect::ChangeTrackColorMethod(MaterialPtr target, Color to, float time, std::function<void()> action) {
  StartCoroutine(_ChangeColor(std::move(target), to, time, std::move(action)));
}

void TrackEffect::ChangeTrackMethod(MaterialPtr target, TexturePtr from, TexturePtr to, bool isFromTo, float time,
                                    std::function<void()> action) {
  StartCoroutine(_ChangeTexture(std::move(target), std::move(from), std::move(to), isFromTo, time, std::move(action)));
}

void TrackEffect::ResetMatTexture(const MaterialPtr& target, const TexturePtr& from) {
  if (target && from) target->SetMainTexture(from);
}

engine::Routine TrackEffect::_ChangeColor(MaterialPtr target, Color to, float time, std::function<void()> action) {
  if (!target) co_return;
  float timer = 0.0f;
  while (timer <= time) {
    timer += engine::Time::deltaTime;
    glm::vec4 c = target->GetColor();
    const float t = time > 0.0f ? std::min(timer / time, 1.0f) : 1.0f;
    target->SetColor(engine::LerpColor(Color(c.r, c.g, c.b, c.a), to, t).ToVec4());
    co_await engine::NextFrame();
  }
  target->SetColor(to.ToVec4());
  if (action) action();
}

engine::Routine TrackEffect::_ChangeTexture(MaterialPtr target, TexturePtr from, TexturePtr to, bool isFromTo,
                                            float time, std::function<void()> action) {
  if (!target) co_return;
  float timer = 0.0f;
  float value = 0.0f, goal = 1.0f;
  if (isFromTo) {
    if (to) target->SetTexture("_SubTex", to);
  } else {
    // The other way round: `from` goes on as the main texture and the value runs back to 0.
    if (from) target->SetMainTexture(from);
    if (auto main = target->MainTexture()) target->SetTexture("_SubTex", main);
    value = 1.0f;
    goal = 0.0f;
  }
  target->SetFloat("_MixValue", value);
  while (timer <= time) {
    timer += engine::Time::deltaTime;
    value = engine::math::Lerp(value, goal, time > 0.0f ? std::min(timer / time, 1.0f) : 1.0f);
    target->SetFloat("_MixValue", value);
    co_await engine::NextFrame();
  }
  if (action) action();
}
