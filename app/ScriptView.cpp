/*
 * Answers the script's questions about the live game: which object a path names, whether it can be
 * seen, where a tap on it would land and what blocks it, and what the state looks like as JSON.
 * Lookups walk the active and the persistent scene, and the dump shares its visibility, path and
 * raycast helpers with taps and waits. Canvas coordinates start at the top left and screen pixels
 * at the bottom left; CanvasToScreen and ScreenToCanvas convert between them.
 */
#include "ScriptView.hpp"

#include <cmath>
#include <functional>
#include <map>

#include "audio/AudioManager.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "effects/ThemeManager.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Core.hpp"
#include "engine/platform/AppFocus.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UITree.hpp"

namespace skid::view {
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// The active scene comes first, so FindByPath prefers a match there over one in the persistent
// scene.
void ForEachObject(const std::function<void(GameObject*)>& fn) {
  engine::Engine& e = engine::Engine::Get();
  e.ActiveScene().ForEachObject(fn);
  e.PersistentScene().ForEachObject(fn);
}

bool IsInside(const GameObject* obj, const GameObject* ancestor) {
  for (const engine::Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// Screen pixels per canvas unit: the top-most canvas's scale (every canvas of the game shares one
// scaler setting), or the reference width's when there is no canvas.
float CanvasScale() {
  auto canvases = ui::Canvas::Ordered();
  if (!canvases.empty()) return canvases.back()->scaleFactor();
  return static_cast<float>(ui::Screen::width) / 1080.0f;
}

// Rounded to a whole number of 1/step, so dumps print short, stable numbers.
double Round(double v, double step) { return std::round(v * (1.0 / step)) / (1.0 / step); }

bool OnScreen(const ui::Rect& r) {
  return !r.Empty() && r.xMax > 0 && r.yMax > 0 && r.xMin < ui::Screen::width && r.yMin < ui::Screen::height;
}

// Screen y grows upwards, so the top edge is yMax. With a scale of 0.5 and a screen 960 high, a
// rect from (100, 460) to (200, 560) becomes 200, 800, 200, 200: left, top, width, height.
nlohmann::json CanvasRect(const ui::Rect& r) {
  const Vector2 topLeft = ScreenToCanvas({r.xMin, r.yMax});
  const float s = CanvasScale();
  return {Round(topLeft.x, 0.1), Round(topLeft.y, 0.1), Round(r.width() / s, 0.1), Round(r.height() / s, 0.1)};
}

// The object whose inactivity hides `obj`: itself or the nearest inactive ancestor.
const GameObject* InactiveLink(const GameObject* obj) {
  // The walk goes on to the root and each inactive link replaces the last, so with several
  // inactive the one nearest the root is returned. Null means the whole chain is active.
  const GameObject* found = nullptr;
  for (const engine::Transform* t = obj->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf()) found = t->gameObject();
  return found;
}

// Lets a label or icon stand for the control it belongs to. The search ends at the first object
// with a canvas, after looking at that object too.
const ui::Selectable* NearestSelectable(const GameObject* obj) {
  for (const engine::Transform* t = obj->transform(); t; t = t->parent()) {
    if (auto* s = t->gameObject()->GetComponent<ui::Selectable>()) return s;
    if (t->gameObject()->GetComponent<ui::Canvas>()) break;
  }
  return nullptr;
}

// Adds `value` under `key`, or under "key#2", "key#3" ... when two objects share a path.
void PutUnique(nlohmann::json& into, const std::string& key, nlohmann::json value) {
  std::string k = key;
  for (int n = 2; into.contains(k); ++n) k = key + "#" + std::to_string(n);
  into[k] = std::move(value);
}

// What the player has earned, as the loaded lists hold it, and a count of what the game keeps
// alive: two launches with the same progress give the same section, so doubles left by a scene
// reload show up as a difference.
nlohmann::json Progress() {
  Global* g = Global::Instance();
  nlohmann::json cars = nlohmann::json::object(), levels = nlohmann::json::object(),
                 achievements = nlohmann::json::object();
  for (const auto& car : g->CarCollectDataList)
    PutUnique(cars, car->CarName(), {{"isGet", car->IsGet()}, {"colorId", car->ColorId()}});
  for (const auto& level : g->CheckPointClssList)
    PutUnique(levels, level->checkPointName(),
              {{"hadStars", level->hadStars()}, {"status", level->status()}, {"isPass", level->isPass()},
               {"curUnlockCost", level->curUnlockCost()}});
  for (const auto& a : g->AchievementClassList)
    PutUnique(achievements, std::to_string(a->Id()), {{"status", a->Status()}, {"curUnlockCost", a->CurUnlockCost()}});

  int audioManagers = 0, sourcesPlaying = 0;
  ForEachObject([&](GameObject* o) {
    audioManagers += o->GetComponent<AudioManager>() != nullptr;
    for (engine::AudioSource* s : o->GetComponents<engine::AudioSource>()) sourcesPlaying += s->isPlaying();
  });
  return {{"cars", cars},
          {"levels", levels},
          {"achievements", achievements},
          {"lists",
           {{"tracks", g->TrackJsonDataList.size()},
            {"levelTracks", g->CheckPointTrackJsonDataList.size()},
            {"levelData", g->LevelJsonDataList.size()},
            {"carColours", g->CarColorList.size()}}},
          {"alive",
           {{"objects", engine::Engine::Get().LiveObjects()},
            {"audioManagers", audioManagers},
            {"sourcesPlaying", sourcesPlaying}}}};
}

// A car model as a player sees it: its model name and its body's paint, with the number of the
// palette colour that paint is (0 for none of them).
nlohmann::json CarShown(GameObject* car) {
  // Becomes a JSON null, so the key stays in the dump when there is no car.
  if (!car) return nullptr;
  std::string name = car->name;
  if (size_t at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  nlohmann::json j = {{"name", name}};
  // The paint is read from the first child, so the order of a car model's children matters; if
  // that child has no renderer or material, color and paint are left out.
  if (car->transform()->childCount() > 0)
    if (auto* r = car->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
        r && r->sharedMaterial()) {
      const glm::vec4 c = r->sharedMaterial()->GetColor();
      j["color"] = {Round(c.r, 0.001), Round(c.g, 0.001), Round(c.b, 0.001)};
      int paint = 0;
      const auto& palette = Global::Instance()->CarColorList;
      // Stops at the first match, stored as index + 1 so that 0 can mean none: a match at index 2
      // gives paint 3.
      for (size_t k = 0; k < palette.size() && !paint; ++k)
        if (std::fabs(palette[k].r - c.r) < 1e-3f && std::fabs(palette[k].g - c.g) < 1e-3f &&
            std::fabs(palette[k].b - c.b) < 1e-3f)
          paint = static_cast<int>(k) + 1;
      j["paint"] = paint;
    }
  return j;
}

// The car under the result screens' camera, while that camera is on.
GameObject* ResultCar() {
  GameObject* cam = GameObject::FindWithTag("SettlementCamera");
  if (!cam || !cam->activeInHierarchy() || cam->transform()->childCount() == 0) return nullptr;
  return cam->transform()->GetChild(0)->gameObject();
}

}  // namespace

// A screen is any object whose first child is named SetActive. IsVisible reads that child as the
// screen's on/off switch, so renaming it or putting a sibling before it makes the screen unknown
// here.
bool IsScreen(const GameObject* obj) {
  const engine::Transform* t = obj->transform();
  return t->childCount() > 0 && t->GetChild(0)->gameObject()->name == "SetActive";
}

// Splits at the first slash: for A/B/C it looks for an object named A and asks its transform for
// B/C. If that A has no B/C the search moves on to the next A. The first full match wins; null
// when there is none.
GameObject* FindByPath(const std::string& path) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  GameObject* found = nullptr;
  ForEachObject([&](GameObject* o) {
    if (found || o->name != first) return;
    if (rest.empty()) found = o;
    else if (engine::Transform* t = o->transform()->Find(rest)) found = t->gameObject();
  });
  return found;
}

// Climbs to the root or to the nearest screen, whichever comes first: Canvas/Home/SetActive/Play
// gives Home/SetActive/Play when Home is a screen. `obj` is tested before stepping to its parent,
// so the screen's own name is included.
std::string PathOf(const GameObject* obj) {
  std::string path = obj->name;
  for (const engine::Transform* t = obj->transform()->parent(); t; t = t->parent()) {
    if (IsScreen(obj)) break;
    obj = t->gameObject();
    path = obj->name + "/" + path;
  }
  return path;
}

// Flips y as well as scaling: at scale 0.5 on a screen 960 high, canvas (200, 100) is screen (100,
// 910). ScreenToCanvas must stay its inverse.
Vector2 CanvasToScreen(Vector2 c) {
  const float s = CanvasScale();
  return {c.x * s, static_cast<float>(ui::Screen::height) - c.y * s};
}

Vector2 ScreenToCanvas(Vector2 p) {
  const float s = CanvasScale();
  return {p.x / s, (static_cast<float>(ui::Screen::height) - p.y) / s};
}

bool IsVisible(const GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  // For a screen its switch child decides, and its rect is not looked at.
  if (IsScreen(obj)) return obj->transform()->GetChild(0)->gameObject()->activeSelf();
  if (!ui::Canvas::Of(obj)) return true;  // a scene object: active is all it takes
  // Position and size alone count here: an object covered by another or cut off by a mask is still
  // visible.
  return OnScreen(ui::RectTransform::NodeOf(obj).ScreenRect());
}

// Returns an empty string when a tap would reach the object, else the first reason against it.
// `point` may be left untouched or lie off screen on a refusal, so use it only with an empty
// result.
std::string TapBlocker(const std::string& path, Vector2& point) {
  const GameObject* obj = FindByPath(path);
  if (!obj) return "not found";
  if (!obj->activeInHierarchy()) return "hidden: " + PathOf(InactiveLink(obj)) + " is inactive";
  if (!ui::Canvas::Of(obj)) return "not on a canvas (only interface objects take taps)";
  const ui::Rect r = ui::RectTransform::NodeOf(obj).ScreenRect();
  if (r.Empty()) return "hidden: it has no size on screen";
  point = r.center();
  if (point.x < 0 || point.y < 0 || point.x >= ui::Screen::width || point.y >= ui::Screen::height) {
    const Vector2 c = ScreenToCanvas(point);
    return "off-screen: its centre is at canvas " + std::to_string(static_cast<int>(c.x)) + " " +
           std::to_string(static_cast<int>(c.y));
  }
  const ui::UIRaycastHit hit = ui::EventSystem::Raycast(point);
  if (!hit.gameObject) return "not reachable: nothing there catches the pointer";
  // A hit on a child is fine, since a button's label or icon may catch the pointer for it.
  if (!IsInside(hit.gameObject, obj)) return "covered by " + PathOf(hit.gameObject);
  // Asked of the nearest control upwards, so a label inside a disabled button is refused too.
  if (const ui::Selectable* s = NearestSelectable(obj); s && !s->IsInteractable()) return "not interactable";
  return "";
}

nlohmann::json BuildDump() {
  nlohmann::json d;
  engine::Engine& e = engine::Engine::Get();
  d["clock"] = {{"frame", e.Frames()},
                {"time", Round(engine::Time::time, 0.001)},
                {"unscaledTime", Round(engine::Time::unscaledTime, 0.001)},
                {"timeScale", engine::Time::timeScale},
                {"pauses", engine::AppFocus::Pauses()}};

  nlohmann::json screens = nlohmann::json::object();
  ForEachObject([&](GameObject* o) {
    if (IsScreen(o)) PutUnique(screens, o->name, IsVisible(o));
  });
  d["screens"] = screens;

  // Buttons and texts in draw order, as a player would see them.
  nlohmann::json buttons = nlohmann::json::object(), texts = nlohmann::json::object();
  for (ui::Canvas* canvas : ui::Canvas::Ordered()) {
    ui::VisitCanvas(canvas, [&](GameObject* o, const ui::RectNode& node, const ui::UIClip& clip) {
      ui::Rect r = node.ScreenRect();
      // From here on r is the part left by the clip: a list row half out of its mask is dumped
      // with its visible half, and the hit test uses the centre of that half.
      if (clip.on) r = r.Intersect(clip.rect);
      if (!OnScreen(r)) return;
      if (auto* s = o->GetComponent<ui::Selectable>(); s && s->enabled()) {
        const ui::UIRaycastHit hit = ui::EventSystem::Raycast(r.center());
        // A control is listed only if the hit lands on it or on something inside it; being
        // interactable is reported, not required.
        if (hit.gameObject && IsInside(hit.gameObject, o)) {
          nlohmann::json b = {{"rect", CanvasRect(r)}, {"interactable", s->IsInteractable()}, {"type", s->TypeName()}};
          if (auto* t = dynamic_cast<const ui::Toggle*>(s)) b["isOn"] = t->isOn();
          if (auto* sl = dynamic_cast<const ui::Slider*>(s)) b["value"] = Round(sl->value(), 0.001);
          PutUnique(buttons, PathOf(o), std::move(b));
        }
      }
      // Texts need only be on screen and not nearly transparent; unlike controls, they are not
      // tested for being covered.
      for (ui::Text* t : o->GetComponents<ui::Text>())
        if (t->enabled() && t->DrawColor().a > 0.01f) PutUnique(texts, PathOf(o), t->text);
    });
  }
  d["buttons"] = buttons;
  d["texts"] = texts;

  // Parses without exceptions: unreadable text gives an empty section and the rest of the dump
  // survives.
  auto prefs = nlohmann::json::parse(engine::PlayerPrefs::ToJson(), nullptr, false);
  d["prefs"] = prefs.is_discarded() ? nlohmann::json::object() : prefs;

  // The run values a player can see on the screens.
  Global* g = Global::Instance();
  d["game"] = {{"Score", g->Score},
               {"Combo", g->Combo},
               {"CurMaxCombo", g->CurMaxCombo},
               {"bestScore", engine::PlayerPrefs::GetInt("bestScore")},
               {"diamond", engine::PlayerPrefs::GetInt("diamond")},
               {"gameType", g->gameType == Global::GameType::EndlessMode ? "EndlessMode" : "CheckPointModel"},
               {"IsStartGame", g->IsStartGame},
               {"CanStartGame", g->CanStartGame},
               {"IsPassLevel", g->IsPassLevel},
               {"ContinueTime", g->ContinueTime},
               {"Heart", g->Heart}};
  // steering and theme appear only while their owners exist; car and resultCar are written in any
  // case, as null without a car.
  if (CarControllTest* car = CarControllTest::Instance()) d["game"]["steering"] = SteeringStateName(car->State());
  if (ThemeManager* themes = ThemeManager::instance.Get()) d["game"]["theme"] = themes->theme_index;
  d["game"]["car"] = CarShown(g->CurCarObj.Get());
  d["game"]["resultCar"] = CarShown(ResultCar());
  d["progress"] = Progress();
  return d;
}

}  // namespace skid::view
