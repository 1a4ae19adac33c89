#pragma once
// Named clips of keyframed properties played on an object and its children: local scale and
// position, anchored position, an image's fill amount, a graphic's colour or alpha. Values are
// interpolated linearly between keys; a clip plays once (holding its last values) or loops.
// Clips advance by scaled game time in LateUpdate, after the game's own Update.
//
// Prefab form: {"type": "Animation", "clip": "CountDownAnimation", "playAutomatically": false,
//   "clips": [{"name": "CountDownAnimation", "wrap": "once", "length": 10,
//              "curves": [{"path": "Ring", "property": "fillAmount", "keys": [[0, 1], [10, 0]]}]}]}
// Each key is [time, value...] with as many values as the property has (1, 2, 3 or 4).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine::ui {

enum class AnimationProperty { LocalScale, LocalPosition, AnchoredPosition, FillAmount, Color, Alpha };

struct AnimationKey {
  float time = 0.0f;
  Vector4 value{0.0f};
};

struct AnimationCurve {
  std::string path;  // child path from the animated object; "" is the object itself
  AnimationProperty property = AnimationProperty::LocalScale;
  std::vector<AnimationKey> keys;  // by time
  Vector4 Evaluate(float t) const;
};

struct AnimationClip {
  enum class Wrap { Once, Loop };
  std::string name;
  float length = 0.0f;  // seconds; 0: the last key's time
  Wrap wrap = Wrap::Once;
  std::vector<AnimationCurve> curves;
  float Length() const;
};

class Animation : public Component {
  SKID_COMPONENT(Animation)
 public:
  std::string clip;              // the default clip
  bool playAutomatically = true; // play the default clip when enabled
  std::vector<AnimationClip> clips;

  void AddClip(AnimationClip c);
  const AnimationClip* GetClip(const std::string& name) const;
  // Starts the clip from its beginning (its first values apply at once); false if unknown.
  bool Play(const std::string& name);
  bool Play() { return Play(clip); }
  // Stops playing; properties keep their current values.
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& name) const;
  float time() const { return time_; }
  // Applies a clip's values at a time without playing it.
  void Sample(const std::string& name, float t);

  void OnEnable() override;
  void LateUpdate() override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 private:
  void Apply(const AnimationClip& c, float t);
  int playing_ = -1;
  float time_ = 0.0f;
};

}  // namespace engine::ui
