/*
 * Animates position, scale or plain values of game objects over time, driven by loosely typed
 * arguments. The public starters turn the arguments into an Active record and append it to one
 * shared list. AdvanceAll then steps each record: it waits out the delay, takes the start value,
 * maps progress through an easing curve and writes the result or sends it as a message. Records
 * are marked dead when stopped, replaced or finished, and removed at the end of AdvanceAll, so
 * indexes stay valid while handlers start or stop tweens.
 */
#include "engine/core/Tween.hpp"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

// --- TweenArgs -------------------------------------------------------------------------------

bool TweenArgs::GetFloat(const std::string& key, float& out) const {
  const std::any* v = Find(key);
  if (!v) return false;
  // any_cast needs the exact stored type, so just these three number types are accepted. On
  // failure out is untouched, which lets callers preset a default.
  if (auto* f = std::any_cast<float>(v)) out = *f;
  else if (auto* d = std::any_cast<double>(v)) out = static_cast<float>(*d);
  else if (auto* i = std::any_cast<int>(v)) out = static_cast<float>(*i);
  else return false;
  return true;
}

bool TweenArgs::GetVector(const std::string& key, Vector3& out) const {
  const std::any* v = Find(key);
  if (!v) return false;
  if (auto* p = std::any_cast<Vector3>(v)) {
    out = *p;
    return true;
  }
  return false;
}

bool TweenArgs::GetBool(const std::string& key, bool& out) const {
  const std::any* v = Find(key);
  if (!v) return false;
  if (auto* b = std::any_cast<bool>(v)) {
    out = *b;
    return true;
  }
  return false;
}

bool TweenArgs::GetString(const std::string& key, std::string& out) const {
  const std::any* v = Find(key);
  if (!v) return false;
  // Text stored as a const char pointer doesn't match and counts as absent.
  if (auto* s = std::any_cast<std::string>(v)) {
    out = *s;
    return true;
  }
  return false;
}

GameObject* TweenArgs::GetObject(const std::string& key) const {
  const std::any* v = Find(key);
  if (!v) return nullptr;
  if (auto* o = std::any_cast<GameObject*>(v)) return *o;
  // Yields null if the referenced object no longer exists.
  if (auto* r = std::any_cast<Ref<GameObject>>(v)) return r->Get();
  return nullptr;
}

// --- Easing ----------------------------------------------------------------------------------

namespace ease {
namespace {
constexpr float kPi = 3.14159265358979f;
float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { float u = t - 1; return u * u * u + 1; }
float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) { float u = t - 1; return 1 - u * u * u * u; }
float InOutQuart(float t) { float u = t - 1; return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u; }
float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) { float u = t - 1; return 1 + u * u * u * u * u; }
float InOutQuint(float t) { float u = t - 1; return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
// The formula alone gives about 0.001 at t = 0, so the start is pinned to an exact 0.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
// Pinned for the same reason: without it the curve would end at about 0.999 and the object short
// of its goal.
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}
// The root needs t between -1 and 1; beyond that the result is not a number.
float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t) { float u = t - 1; return std::sqrt(1 - u * u); }
float InOutCirc(float t) {
  return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
}
// Four parabolas of equal steepness, each shifted to its own bounce. For t = 0.5 the second
// applies: t becomes about -0.045 and the result about 0.766.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
// The ease-in form is the ease-out curve run backwards and flipped, so both share one definition.
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }
// Dips below zero first, about -0.088 at t = 0.5, so the object backs away before it moves
// forward.
float InBack(float t) { const float s = 1.70158f; return t * t * ((s + 1) * t - s); }
float OutBack(float t) { const float s = 1.70158f; float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
float InOutBack(float t) {
  const float s = 1.70158f * 1.525f;
  return t < 0.5f ? (4 * t * t * ((s + 1) * 2 * t - s)) / 2
                  : ((2 * t - 2) * (2 * t - 2) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
}
// Swings past the goal and settles: t = 0.15 gives about 1.35. The ends are returned exactly, as
// the swing hasn't fully died out at t = 1.
float OutElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float InElastic(float t) { return 1 - OutElastic(1 - t); }
float InOutElastic(float t) { return t < 0.5f ? InElastic(2 * t) / 2 : (1 + OutElastic(2 * t - 1)) / 2; }
float Spring(float t) {
  // The fractional power needs t of at most 1, since a negative base gives no real number. At t =
  // 1 the sine term vanishes and the result is 1.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

const std::unordered_map<std::string, Fn>& Table() {
  static const std::unordered_map<std::string, Fn> t = {
      {"linear", Linear},          {"spring", Spring},
      {"easeInQuad", InQuad},      {"easeOutQuad", OutQuad},       {"easeInOutQuad", InOutQuad},
      {"easeInCubic", InCubic},    {"easeOutCubic", OutCubic},     {"easeInOutCubic", InOutCubic},
      {"easeInQuart", InQuart},    {"easeOutQuart", OutQuart},     {"easeInOutQuart", InOutQuart},
      {"easeInQuint", InQuint},    {"easeOutQuint", OutQuint},     {"easeInOutQuint", InOutQuint},
      {"easeInSine", InSine},      {"easeOutSine", OutSine},       {"easeInOutSine", InOutSine},
      {"easeInExpo", InExpo},      {"easeOutExpo", OutExpo},       {"easeInOutExpo", InOutExpo},
      {"easeInCirc", InCirc},      {"easeOutCirc", OutCirc},       {"easeInOutCirc", InOutCirc},
      {"easeInBounce", InBounce},  {"easeOutBounce", OutBounce},   {"easeInOutBounce", InOutBounce},
      {"easeInBack", InBack},      {"easeOutBack", OutBack},       {"easeInOutBack", InOutBack},
      {"easeInElastic", InElastic}, {"easeOutElastic", OutElastic}, {"easeInOutElastic", InOutElastic},
  };
  return t;
}
}  // namespace

Fn ByName(const std::string& name) {
  auto& t = Table();
  auto it = t.find(name);
  // Names are case-sensitive. An unknown one still yields a usable curve, so callers never get a
  // null function.
  if (it != t.end()) return it->second;
  Debug::LogWarning("unknown ease type \"" + name + "\"; using easeOutExpo");
  return OutExpo;
}

float Apply(const std::string& name, float t) { return ByName(name)(t); }
}  // namespace ease

// --- Tweens ----------------------------------------------------------------------------------

namespace {

enum class Kind { Move, Scale, Value };
enum class Loop { None, Loop, PingPong };

// One tween in progress. The target is held by reference, not owned, and from is filled in late
// unless the caller or a From tween supplies it.
struct Active {
  Kind kind;
  Ref<GameObject> target;
  // Chooses local or world position for moves; scale tweens use the local scale either way.
  bool local = false;
  Vector3 from{0.0f}, to{0.0f};
  bool axes[3] = {true, true, true};  // which components the tween drives
  bool vectorValue = false;            // value tweens between vectors
  float duration = 1.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  bool started = false;
  bool ignoreTimeScale = false;
  bool fromGiven = false;  // "From" tweens: start at the given value
  ease::Fn curve = nullptr;
  Loop loop = Loop::None;
  std::string onUpdate, onComplete;
  std::any completeParams;
  // Defaults to the animated object when the arguments name no other receiver.
  Ref<GameObject> completeTarget;
  bool dead = false;
};

std::vector<Active>& List() {
  static std::vector<Active> list;
  return list;
}

// The target must be alive, since the pointer isn't checked. Kinds other than Move read the scale,
// so value tweens mustn't use this.
Vector3 Current(const Active& a) {
  GameObject* o = a.target.Get();
  if (a.kind == Kind::Move) return a.local ? o->transform()->localPosition() : o->transform()->position();
  return o->transform()->localScale();
}

void Write(const Active& a, const Vector3& v) {
  GameObject* o = a.target.Get();
  // Starts from the present value so that axes the tween doesn't drive keep what other code gives
  // them, such as y during a tween of x alone.
  Vector3 cur = Current(a);
  for (int i = 0; i < 3; ++i)
    if (a.axes[i]) cur[i] = v[i];
  if (a.kind == Kind::Move) {
    if (a.local) o->transform()->SetLocalPosition(cur);
    else o->transform()->SetPosition(cur);
  } else {
    o->transform()->SetLocalScale(cur);
  }
}

Active Common(Kind kind, GameObject* target, const TweenArgs& args) {
  Active a;
  a.kind = kind;
  a.target = target;
  args.GetBool("islocal", a.local);
  args.GetFloat("time", a.duration);
  args.GetFloat("delay", a.delay);
  args.GetBool("ignoretimescale", a.ignoreTimeScale);
  std::string easeName = "easeOutExpo", loop = "none";
  args.GetString("easeType", easeName);
  // The curve is looked up once here, so stepping the tween needs no name search.
  a.curve = ease::ByName(easeName);
  args.GetString("loopType", loop);
  if (loop == "loop") a.loop = Loop::Loop;
  else if (loop == "pingPong") a.loop = Loop::PingPong;
  else if (loop != "none") Debug::LogWarning("unknown loop type \"" + loop + "\"; using none");
  args.GetString("onupdate", a.onUpdate);
  args.GetString("oncomplete", a.onComplete);
  if (const std::any* p = args.Find("oncompleteparams")) a.completeParams = *p;
  a.completeTarget = args.GetObject("oncompletetarget");
  if (!a.completeTarget) a.completeTarget = target;
  return a;
}

// The goal of a move or scale tween: "position"/"scale" as a whole, or single axes.
void ReadGoal(Active& a, const TweenArgs& args, const char* vectorKey) {
  Vector3 v;
  // A whole vector leaves all three axes driven, and x, y and z are then not read.
  if (args.GetVector(vectorKey, v)) {
    a.to = v;
    return;
  }
  const char* keys[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    float f;
    // With only "x" given as 5, axes becomes true, false, false and just to.x is set.
    a.axes[i] = args.GetFloat(keys[i], f);
    if (a.axes[i]) a.to[i] = f;
  }
  // A single number for "scale" means all axes.
  float s;
  if (!a.axes[0] && !a.axes[1] && !a.axes[2] && args.GetFloat(vectorKey, s)) {
    a.to = Vector3(s);
    a.axes[0] = a.axes[1] = a.axes[2] = true;
  }
}

void Replace(Kind kind, GameObject* target) {
  // A new move ends the earlier move of the same object, and likewise for scale, as two would
  // fight over one property. Value tweens may run side by side.
  for (auto& t : List())
    if (t.kind == kind && kind != Kind::Value && t.target == Ref<GameObject>(target)) t.dead = true;
}

void Launch(Active a, bool reverse) {
  if (!a.target) return;
  // Happens at launch, so an earlier tween stops even if the new one still has a delay to wait.
  Replace(a.kind, a.target.Get());
  if (reverse) {
    // "From": jump to the given value now and travel back to where the object was.
    Vector3 own = Current(a);
    Vector3 given = a.to;
    a.to = own;
    a.from = own;
    // Only driven axes start from the given value. An object at (1, 2, 3) with x given as 9
    // travels from (9, 2, 3) back to (1, 2, 3).
    for (int i = 0; i < 3; ++i)
      if (a.axes[i]) a.from[i] = given[i];
    // Tells AdvanceAll not to replace from with the object's value at the first step.
    a.fromGiven = true;
    Write(a, a.from);
  }
  List().push_back(std::move(a));
}

void Apply(Active& a, float p) {
  float e = a.curve(p);
  // The curve may leave the range 0 to 1, and v then passes beyond from or to; this is how back
  // and elastic curves overshoot.
  Vector3 v = a.from + (a.to - a.from) * e;
  if (a.kind == Kind::Value) {
    if (!a.onUpdate.empty()) {
      // The handler gets a Vector3 or a single float, depending on how "from" and "to" were given.
      if (a.vectorValue) a.target->SendMessage(a.onUpdate, v);
      else a.target->SendMessage(a.onUpdate, v.x);
    }
  } else {
    Write(a, v);
  }
}

}  // namespace

void Tween::MoveTo(GameObject* target, const TweenArgs& args) {
  if (!target) return;
  Active a = Common(Kind::Move, target, args);
  ReadGoal(a, args, "position");
  Launch(std::move(a), false);
}

void Tween::MoveFrom(GameObject* target, const TweenArgs& args) {
  if (!target) return;
  Active a = Common(Kind::Move, target, args);
  ReadGoal(a, args, "position");
  Launch(std::move(a), true);
}

void Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
  if (!target) return;
  Active a = Common(Kind::Scale, target, args);
  ReadGoal(a, args, "scale");
  Launch(std::move(a), false);
}

void Tween::ScaleFrom(GameObject* target, const TweenArgs& args) {
  if (!target) return;
  Active a = Common(Kind::Scale, target, args);
  ReadGoal(a, args, "scale");
  Launch(std::move(a), true);
}

void Tween::ValueTo(GameObject* target, const TweenArgs& args) {
  if (!target) return;
  Active a = Common(Kind::Value, target, args);
  Vector3 vf, vt;
  float ff = 0, ft = 0;
  // Both ends have to be vectors; otherwise they are read as numbers and carried in the x
  // component.
  if (args.GetVector("from", vf) && args.GetVector("to", vt)) {
    a.from = vf;
    a.to = vt;
    a.vectorValue = true;
  } else {
    if (!args.GetFloat("from", ff) || !args.GetFloat("to", ft))
      Debug::LogWarning("ValueTo on \"" + target->name + "\" needs \"from\" and \"to\"");
    a.from = Vector3(ff, 0, 0);
    a.to = Vector3(ft, 0, 0);
  }
  // Skips Launch, since the start value is already known and no earlier tween is to be replaced.
  List().push_back(std::move(a));
}

void Tween::Stop(GameObject* target) {
  Ref<GameObject> r(target);
  // Covers every kind of tween on this object. The entries are only marked here, and no completion
  // message is sent by this call.
  for (auto& t : List())
    if (t.target == r) t.dead = true;
}

int Tween::Count(GameObject* target) {
  Ref<GameObject> r(target);
  int n = 0;
  for (auto& t : List())
    if (!t.dead && t.target == r) ++n;
  return n;
}

int Tween::CountAll() {
  int n = 0;
  for (auto& t : List())
    if (!t.dead && t.target) ++n;
  return n;
}

void Tween::Clear() { List().clear(); }

void Tween::AdvanceAll(float scaledDt, float unscaledDt) {
  auto& list = List();
  // Index loop: handlers may start new tweens (appended) while this runs.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].dead || !list[i].target) {
      list[i].dead = true;
      continue;
    }
    float dt = list[i].ignoreTimeScale ? unscaledDt : scaledDt;
    if (list[i].delay > 0.0f) {
      list[i].delay -= dt;
      if (list[i].delay > 0.0f) continue;
      // The part of the step beyond the delay is used for movement: a delay of 0.1 and a step of
      // 0.25 leave 0.15.
      dt = -list[i].delay;
      list[i].delay = 0.0f;
    }
    if (!list[i].started) {
      list[i].started = true;
      // Read after the delay, so the tween starts from wherever the object is by then and doesn't
      // jump back.
      if (list[i].kind != Kind::Value && !list[i].fromGiven) list[i].from = Current(list[i]);
    }
    list[i].elapsed += dt;
    // Avoids dividing by zero. Without a loop, an ordinary time step then takes the tween straight
    // to its goal.
    const float d = list[i].duration > 0.0f ? list[i].duration : 1e-6f;
    float p = list[i].elapsed / d;
    bool finished = false;
    switch (list[i].loop) {
      case Loop::None:
        if (p >= 1.0f) {
          // Cut to exactly 1 so the last write lands on the curve's end value even if the step was
          // too long.
          p = 1.0f;
          finished = true;
        }
        break;
      case Loop::Loop:
        // Keeps the fraction only: 2.25 becomes 0.25. Looping tweens never set finished, so they
        // send no completion message.
        p = p - std::floor(p);
        break;
      case Loop::PingPong: {
        // One cycle runs forth and back over a length of 2: progress 1.3 becomes 0.7 on the way
        // back.
        float cycle = std::fmod(p, 2.0f);
        p = cycle <= 1.0f ? cycle : 2.0f - cycle;
        break;
      }
    }
    Active snapshot = list[i];  // handlers may grow the list, so work on a copy
    Apply(snapshot, p);
    if (finished) {
      // Marked before the message goes out, so a handler that counts tweens no longer sees this
      // one.
      list[i].dead = true;
      if (!snapshot.onComplete.empty()) {
        // The receiver can be another object than the target and may have gone in the meantime.
        GameObject* to = snapshot.completeTarget.Get();
        if (to) to->SendMessage(snapshot.onComplete, snapshot.completeParams);
      }
    }
  }
  std::erase_if(list, [](const Active& a) { return a.dead; });
}

}  // namespace engine
