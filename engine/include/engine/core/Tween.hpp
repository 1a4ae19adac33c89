#pragma once
// Move, scale and value tweens driven by a parameter table, as the game's screens use them:
//
//   Tween::ScaleTo(panel, Tween::Args("y", 0.0f, "time", 0.3f, "easeType", "linear",
//                                     "oncomplete", "PanelCloseEndMethod", "oncompleteparams", panel));
//
// Keys: "position", "x", "y", "z", "scale", "islocal", "time" (s, default 1), "delay" (s),
// "easeType" (default "easeOutExpo"), "loopType" ("none", "loop", "pingPong"), "from", "to",
// "onupdate", "oncomplete", "oncompleteparams", "oncompletetarget", "ignoretimescale".
// "onupdate" and "oncomplete" name handlers reached through SendMessage on the tweened object
// (or on "oncompletetarget"). A tween belongs to its object and ends with it. A new move (or
// scale) tween on an object replaces the move (scale) tween running on it.
#include <any>
#include <map>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

class TweenArgs {
 public:
  TweenArgs() = default;
  TweenArgs& Set(const std::string& key, std::any value) {
    values_[key] = std::move(value);
    return *this;
  }
  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  const std::any* Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  // Coercing getters: ints and doubles read as floats, const char* as strings.
  bool GetFloat(const std::string& key, float& out) const;
  bool GetVector(const std::string& key, Vector3& out) const;
  bool GetBool(const std::string& key, bool& out) const;
  bool GetString(const std::string& key, std::string& out) const;
  GameObject* GetObject(const std::string& key) const;

 private:
  std::map<std::string, std::any> values_;
};

namespace tween_detail {
inline void Fill(TweenArgs&) {}
template <class V, class... Rest>
void Fill(TweenArgs& a, const char* key, V&& value, Rest&&... rest) {
  using D = std::decay_t<V>;
  if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
    a.Set(key, std::string(value));
  else
    a.Set(key, D(std::forward<V>(value)));
  Fill(a, std::forward<Rest>(rest)...);
}
}  // namespace tween_detail

namespace ease {
// Penner curves by name; an unknown name falls back to the default with a warning.
using Fn = float (*)(float t);
Fn ByName(const std::string& name);
float Apply(const std::string& name, float t);
}  // namespace ease

class Tween {
 public:
  template <class... KV>
  static TweenArgs Args(KV&&... kv) {
    TweenArgs a;
    tween_detail::Fill(a, std::forward<KV>(kv)...);
    return a;
  }

  static void MoveTo(GameObject* target, const TweenArgs& args);
  static void MoveFrom(GameObject* target, const TweenArgs& args);
  static void ScaleTo(GameObject* target, const TweenArgs& args);
  static void ScaleFrom(GameObject* target, const TweenArgs& args);
  static void ValueTo(GameObject* target, const TweenArgs& args);
  // Stops every tween on the object; no completion message is sent.
  static void Stop(GameObject* target);
  static int Count(GameObject* target);
  static int CountAll();

  // Advances every tween by the frame's time (called by the frame loop after routines).
  static void AdvanceAll(float scaledDt, float unscaledDt);
  static void Clear();
};

}  // namespace engine
