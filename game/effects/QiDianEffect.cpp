/*
 * Drives five materials, six light bars and a laser bar from a scheme id that picks colours out of
 * tables filled in Awake. The show methods hand material fades to the game manager, and two of
 * them also start a tween on this object, whose value comes back as a message and becomes a bar's
 * scale. RestAllEffect puts the countdown lights and bars back to their starting look. Bars are
 * looked up again when one is missing, and whatever still isn't there is skipped.
 */
#include "effects/QiDianEffect.hpp"

#include <nlohmann/json.hpp>

#include "core/GameManager.hpp"
#include "engine/render/Material.hpp"
#include "track/TrackSpawn.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kBars = 6;
// Where the start piece keeps its lights, below the track generator.
constexpr const char* kLightsPath = "StartTrack/QiDianLights";

const Color kOpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Ties a member to its scene field and default asset through a pointer to member, so Load and
// Awake run over one table and a new material needs only its row.
struct MaterialField {
  QiDianEffect::MaterialPtr QiDianEffect::*material;
  const char* field;
  const char* asset;
};
const MaterialField kMaterials[] = {
    {&QiDianEffect::dabai, "dabai", "dabai_Mat"},
    {&QiDianEffect::xiaobai, "xiaobai", "xiaobai_Mat"},
    {&QiDianEffect::languang_b, "languang_b", "languang_b_Mat"},
    {&QiDianEffect::baiguang_c, "baiguang_c", "baiguang_c_Mat"},
    {&QiDianEffect::languang_c, "languang_c", "languang_c_Mat"},
};

void Fade(const QiDianEffect::MaterialPtr& m, Color from, Color to, float time) {
  if (!m) return;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeColor(m, from, to, time);
  else m->SetColor(to.ToVec4());  // nothing to run the fade on: the colour goes on at once
}

// Without a manager the material rests at the dim end of the breath, where Fade goes straight to
// its end colour.
void Breathe(const QiDianEffect::MaterialPtr& m, Color from, Color to, float time) {
  if (!m) return;
  if (GameManager* gm = GameManager::Instance()) gm->DoBreathChangColor(m, from, to, time);
  else m->SetColor(from.ToVec4());
}

void SetScale(const engine::Ref<GameObject>& o, const Vector3& s) {
  if (GameObject* g = o.Get()) g->transform()->SetLocalScale(s);
}
}  // namespace

// Fields left out leave their members as they are: Awake loads the default for an empty material,
// and FindBars looks for absent bars.
void QiDianEffect::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  for (const MaterialField& m : kMaterials) {
    std::string name;
    if (context.Read(entry, m.field, name)) this->*m.material = engine::RenderAssets::LoadMaterial(name);
  }
  std::vector<std::string> bars;
  if (context.Read(entry, "dabaiObj", bars)) {
    // If reading goes on after the error, the odd-sized list is stored all the same; FindBars
    // counts it as missing and looks the bars up itself.
    if (bars.size() != kBars) context.Error("dabaiObj needs the six light bars");
    dabaiObj.clear();
    for (const std::string& p : bars) dabaiObj.emplace_back(context.FindObject(p));
  }
  GameObject* laser = nullptr;
  if (context.ReadObject(entry, "jiGuangObj", laser)) jiGuangObj = laser;
}

void QiDianEffect::Awake() {
  PublishInstance();
  // Only empty members are loaded here, so a material named in the scene wins over the default.
  for (const MaterialField& m : kMaterials)
    if (!(this->*m.material)) this->*m.material = engine::RenderAssets::LoadMaterial(m.asset);
  FillColorLists();
  // The bar tweens report through messages on this object.
  RegisterMessage("DaBaiObjUpdate", [this](const std::any& v) {
    // The pointer form of any_cast gives null for anything but a float, so a message with another
    // value is ignored instead of throwing.
    if (const float* f = std::any_cast<float>(&v)) DaBaiObjUpdate(*f);
  });
  // Both message names have to match the "onupdate" strings of the tweens in DaBaiEffectMethod and
  // JiGuangEffectMethod, or the bars stay at the scale they have.
  RegisterMessage("JiGuangUpdate", [this](const std::any& v) {
    if (const float* f = std::any_cast<float>(&v)) JiGuangUpdate(*f);
  });
}

// Two layouts: the first two lists hold one colour per id with white last, read through One and
// back(); the other three hold dim and bright in turn, read through Dim and Bright. A further
// scheme goes in before the white in the former and as a pair at the end of the latter.
void QiDianEffect::FillColorLists() {
  auto c = [](float r, float g, float b) { return Color::From255(r, g, b); };
  dabaiColorList = {c(5, 32, 53), c(0, 29, 4), c(73, 0, 29), c(58, 17, 0), c(255, 255, 255)};
  xiaobaiColorList = {c(0, 74, 82), c(1, 56, 9), c(73, 0, 22), c(73, 14, 0), c(255, 255, 255)};
  languang_b_ColorList = {c(0, 24, 31), c(0, 192, 255), c(0, 31, 5), c(0, 255, 41),
                          c(106, 0, 34), c(255, 0, 80), c(65, 21, 0), c(255, 80, 0)};
  languang_c_colorList = {c(0, 66, 75), c(0, 255, 255), c(0, 80, 13), c(0, 255, 40),
                          c(75, 0, 31), c(255, 0, 104), c(75, 23, 0), c(255, 76, 0)};
  baiguang_c_colorList = {c(0, 54, 72), c(0, 192, 255), c(0, 65, 14), c(0, 255, 52),
                          c(80, 0, 25), c(226, 82, 133), c(63, 21, 0), c(255, 85, 0)};
}

// The fallback reads entry 0, so the list must not be empty; Awake sees to that.
Color QiDianEffect::One(const std::vector<Color>& list, int id) {
  if (id < 0 || id >= static_cast<int>(list.size())) {
    engine::Debug::LogWarning("QiDianEffect: no start-line colour " + std::to_string(id) + "; using 0");
    id = 0;
  }
  return list[id];
}
// Any id without a pair reads as id 0.
Color QiDianEffect::Dim(const std::vector<Color>& pairs, int id) {
  // With eight entries, id 3 reads 6 and 7, while id 4 would need entry 9 and becomes 0. Dim tests
  // the bright index too, so both functions fall back together and never mix two schemes.
  if (id < 0 || 2 * id + 1 >= static_cast<int>(pairs.size())) id = 0;
  return pairs[2 * id];
}
Color QiDianEffect::Bright(const std::vector<Color>& pairs, int id) {
  if (id < 0 || 2 * id + 1 >= static_cast<int>(pairs.size())) id = 0;
  return pairs[2 * id + 1];
}

// Runs on every tween step, so it returns early while the laser and all six bars are alive. One
// missing object is enough to look up the whole set again, and without a track generator or its
// lights the members stay untouched.
void QiDianEffect::FindBars() {
  bool missing = !jiGuangObj || static_cast<int>(dabaiObj.size()) != kBars;
  for (const auto& b : dabaiObj) missing = missing || !b;
  if (!missing) return;
  TrackSpawn* spawn = TrackSpawn::Instance();
  engine::Transform* lights = spawn ? spawn->transform()->Find(kLightsPath) : nullptr;
  if (!lights) return;
  dabaiObj.clear();
  for (int i = 0; i < kBars; ++i) {
    // A bar that isn't found still takes its place as null, because the index decides along which
    // axis a bar grows; SetScale skips the null.
    engine::Transform* t = lights->Find("DaBai" + std::to_string(i));
    dabaiObj.emplace_back(t ? t->gameObject() : nullptr);
  }
  if (engine::Transform* t = lights->Find("JiGuang")) jiGuangObj = t->gameObject();
}

void QiDianEffect::OnXiaoBaiEffectShow(int id) { StartCoroutine(XiaoBaiEffectMethod(id)); }
void QiDianEffect::OnDaBaiEffectShow(int id) { StartCoroutine(DaBaiEffectMethod(id)); }
void QiDianEffect::OnJiGuangEffectShowe(int id) { StartCoroutine(JiGuangEffectMethod(id)); }

// Flashes start at 0, 0.5, 1.5, 2.5, 3.5, 4.5 and 5.5 seconds, and the last one ends at 6.5.
engine::Routine QiDianEffect::XiaoBaiEffectMethod(int id) {
  const Color from = One(xiaobaiColorList, id), white = xiaobaiColorList.back();
  // One quick flash, then one a second for about six seconds.
  Fade(xiaobai, from, white, 0.5f);
  co_await engine::WaitForSeconds(0.5f);
  for (int i = 0; i < 5; ++i) {
    Fade(xiaobai, from, white, 1.0f);
    co_await engine::WaitForSeconds(1.0f);
  }
  Fade(xiaobai, from, white, 1.0f);
}

// The bars reach full size after 0.1 seconds while their colour takes 0.5, so they stand at full
// height and go on brightening.
engine::Routine QiDianEffect::DaBaiEffectMethod(int id) {
  Fade(dabai, One(dabaiColorList, id), dabaiColorList.back(), 0.5f);
  engine::Tween::ValueTo(gameObject(), engine::Tween::Args("from", 0.0f, "to", 100.0f, "time", 0.1f, "onupdate",
                                                           "DaBaiObjUpdate"));
  co_return;
}

engine::Routine QiDianEffect::JiGuangEffectMethod(int id) {
  Fade(languang_b, Dim(languang_b_ColorList, id), Bright(languang_b_ColorList, id), 0.5f);
  engine::Tween::ValueTo(gameObject(), engine::Tween::Args("from", 0.0f, "to", 100.0f, "time", 0.1f, "onupdate",
                                                           "JiGuangUpdate"));
  co_return;
}

// The tween's value is the scale in hundredths: at 50, bars 0 to 3 get (100, 50, 100) and bars 4
// and 5 get (100, 100, 50).
void QiDianEffect::DaBaiObjUpdate(float value) {
  FindBars();
  for (int i = 0; i < static_cast<int>(dabaiObj.size()); ++i)
    SetScale(dabaiObj[i], i < 4 ? Vector3(100.0f, value, 100.0f) : Vector3(100.0f, 100.0f, value));
}

void QiDianEffect::JiGuangUpdate(float value) {
  FindBars();
  SetScale(jiGuangObj, Vector3(100.0f, value, 100.0f));
}

// Leaves languang_c and baiguang_c alone; those belong to OnLoopBreathEffectShow.
void QiDianEffect::RestAllEffect(int id) {
  if (dabai) dabai->SetColor(One(dabaiColorList, id).ToVec4());
  if (xiaobai) xiaobai->SetColor(One(xiaobaiColorList, id).ToVec4());
  if (languang_b) languang_b->SetColor(Dim(languang_b_ColorList, id).ToVec4());
  FindBars();
  for (const auto& b : dabaiObj) SetScale(b, Vector3(100.0f, 0.0f, 100.0f));
  // Has to follow the loop above, which flattens every bar along y; bars 4 and 5 get their full y
  // back here and are flattened along z instead.
  for (int i = 4; i < static_cast<int>(dabaiObj.size()); ++i) SetScale(dabaiObj[i], Vector3(100.0f, 100.0f, 0.0f));
  SetScale(jiGuangObj, Vector3(100.0f, 0.0f, 100.0f));
}

// TrackEffect stops the running breaths through the game manager before calling this, so the old
// scheme's breath doesn't go on beside the new one.
void QiDianEffect::OnLoopBreathEffectShow(int id) {
  Breathe(languang_c, Dim(languang_c_colorList, id), Bright(languang_c_colorList, id), 3.0f);
  Breathe(baiguang_c, Dim(baiguang_c_colorList, id), Bright(baiguang_c_colorList, id), 3.0f);
}

// Unlike the flashes, this fade starts from black and ends on the scheme's own colour.
void QiDianEffect::OnSetQidianColor(int id) { Fade(xiaobai, kOpaqueBlack, One(xiaobaiColorList, id), 0.5f); }
