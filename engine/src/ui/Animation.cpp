/*
 * Plays keyframed clips on an object and its children. Load parses clips from JSON, Play picks one
 * by name, and LateUpdate advances its time and passes it to Apply, which evaluates each curve and
 * writes the value to its target. The playing clip is held as an index into clips, with -1 for
 * none, so reordering or removing clips during playback changes what that index means. Evaluation
 * relies on keys sorted by time, which Load takes care of; clips built in code must arrive sorted.
 */
#include "engine/ui/Animation.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {
namespace {

// How many numbers follow the time in a key of this property; the single-valued ones take the
// default.
int ValueCount(AnimationProperty p) {
  switch (p) {
    case AnimationProperty::LocalScale:
    case AnimationProperty::LocalPosition: return 3;
    case AnimationProperty::AnchoredPosition: return 2;
    case AnimationProperty::Color: return 4;
    default: return 1;
  }
}

// Names must match exactly, case included. On false, out is left as it was.
bool ParseProperty(const std::string& s, AnimationProperty& out) {
  static const std::pair<const char*, AnimationProperty> kNames[] = {
      {"localScale", AnimationProperty::LocalScale},   {"localPosition", AnimationProperty::LocalPosition},
      {"anchoredPosition", AnimationProperty::AnchoredPosition}, {"fillAmount", AnimationProperty::FillAmount},
      {"color", AnimationProperty::Color},             {"alpha", AnimationProperty::Alpha}};
  for (const auto& [n, p] : kNames)
    if (s == n) {
      out = p;
      return true;
    }
  return false;
}

}  // namespace

// Outside the keyed range the first or last value holds; between keys the value is linear. With
// keys 0 at time 0 and 10 at time 2, t = 0.5 gives f = 0.25 and a value of 2.5.
Vector4 AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return Vector4(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The first key later than t. The two returns above leave t strictly between the first and last
  // times, so hi is neither begin nor end and hi - 1 exists. With two keys at the same time the
  // later one becomes lo, which makes a clean step.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0 ? (t - lo->time) / span : 1.0f;
  return glm::mix(lo->value, hi->value, f);
}

float AnimationClip::Length() const {
  // A positive explicit length wins, even if it is shorter or longer than the keys. Otherwise the
  // clip ends at the latest last key, or at 0 without keys.
  if (length > 0.0f) return length;
  float l = 0.0f;
  for (const auto& c : curves)
    if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
  return l;
}

void Animation::AddClip(AnimationClip c) {
  for (auto& existing : clips)
    if (existing.name == c.name) {
      // Replaced in place so that indices stay valid: if this clip is playing, it goes on at its
      // current time with the new curves.
      existing = std::move(c);
      return;
    }
  clips.push_back(std::move(c));
}

// The pointer goes into the clips vector, so adding a clip can invalidate it.
const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// Starts from the beginning even if the clip is already playing. An unknown name only logs a
// warning and leaves the current clip running.
bool Animation::Play(const std::string& name) {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) {
      playing_ = static_cast<int>(i);
      time_ = 0.0f;
      // Pose the targets now rather than waiting for the next LateUpdate.
      Apply(clips[i], 0.0f);
      return true;
    }
  Debug::LogWarning("Animation on \"" + (gameObject() ? gameObject()->name : std::string("?")) + "\" has no clip \"" +
                    name + "\"; add it to the component's \"clips\"");
  return false;
}

// Targets keep the values last applied; nothing is reset.
void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(const std::string& name) const {
  return playing_ >= 0 && clips[static_cast<size_t>(playing_)].name == name;
}

// Poses the targets at time t without touching playback, so a running clip overwrites the values
// it shares at its next update. An unknown name does nothing.
void Animation::Sample(const std::string& name, float t) {
  if (const AnimationClip* c = GetClip(name)) Apply(*c, t);
}

void Animation::OnEnable() {
  // Checking GetClip first keeps a missing default clip from logging Play's warning on every
  // enable.
  if (playAutomatically && !clip.empty() && GetClip(clip)) Play(clip);
}

void Animation::LateUpdate() {
  if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
  const AnimationClip& c = clips[static_cast<size_t>(playing_)];
  time_ += Time::deltaTime;
  const float len = c.Length();
  if (c.wrap == AnimationClip::Wrap::Loop && len > 0.0f) {
    // time_ keeps growing and only the sample wraps: 2.5 seconds into a 2 second clip samples 0.5.
    // A looping clip of zero length takes the next branch instead, since fmod by zero has no
    // usable result.
    Apply(c, std::fmod(time_, len));
  } else if (time_ >= len) {
    // Sample exactly at the end, so a long frame cannot miss the final pose.
    Apply(c, len);
    playing_ = -1;
  } else {
    Apply(c, time_);
  }
}

void Animation::Apply(const AnimationClip& c, float t) {
  for (const AnimationCurve& curve : c.curves) {
    GameObject* target = gameObject();
    if (!curve.path.empty()) {
      // Looked up on each call, so a child added or replaced during playback is picked up. A path
      // that finds nothing skips just this curve.
      Transform* tr = transform()->Find(curve.path);
      target = tr ? tr->gameObject() : nullptr;
    }
    if (!target) continue;
    const Vector4 v = curve.Evaluate(t);
    Transform* tr = target->transform();
    switch (curve.property) {
      case AnimationProperty::LocalScale: tr->SetLocalScale(Vector3(v)); break;
      case AnimationProperty::LocalPosition: tr->SetLocalPosition(Vector3(v)); break;
      case AnimationProperty::AnchoredPosition:
        if (auto* rt = target->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(v);
        break;
      case AnimationProperty::FillAmount:
        if (auto* img = target->GetComponent<Image>()) img->fillAmount = v.x;
        break;
      case AnimationProperty::Color:
        if (auto* g = target->GetComponent<Graphic>()) g->color = Color(v.x, v.y, v.z, v.w);
        break;
      case AnimationProperty::Alpha:
        // Only alpha is written. If a color curve drives the same graphic, whichever curve comes
        // later in the list decides the alpha.
        if (auto* g = target->GetComponent<Graphic>()) g->color.a = v.x;
        break;
    }
  }
}

void Animation::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "clip", clip);
  context.Read(entry, "playAutomatically", playAutomatically);
  auto it = entry.find("clips");
  // Without "clips" the existing ones stay; with it, entries are merged in by name through
  // AddClip.
  if (it == entry.end()) return;
  if (!it->is_array()) {
    context.Error("Animation \"clips\" must be a list of clips");
    return;
  }
  for (const auto& cj : *it) {
    AnimationClip c;
    // A faulty clip, curve or key is reported and skipped on its own, and the rest still loads.
    if (!cj.is_object() || !context.Read(cj, "name", c.name)) {
      context.Error("an animation clip needs a \"name\"; skipped");
      continue;
    }
    context.Read(cj, "length", c.length);
    std::string wrap;
    if (context.Read(cj, "wrap", wrap)) {
      if (wrap == "loop") c.wrap = AnimationClip::Wrap::Loop;
      else if (wrap != "once") context.Error("clip \"" + c.name + "\": \"wrap\" must be \"once\" or \"loop\"");
    }
    auto cv = cj.find("curves");
    if (cv != cj.end() && cv->is_array()) {
      for (const auto& kj : *cv) {
        AnimationCurve curve;
        std::string prop;
        if (!kj.is_object() || !context.Read(kj, "property", prop) || !ParseProperty(prop, curve.property)) {
          context.Error("clip \"" + c.name + "\": a curve needs a \"property\" (localScale, localPosition, "
                        "anchoredPosition, fillAmount, color, alpha); skipped");
          continue;
        }
        context.Read(kj, "path", curve.path);
        const int n = ValueCount(curve.property);
        auto keys = kj.find("keys");
        if (keys == kj.end() || !keys->is_array()) {
          context.Error("clip \"" + c.name + "\": curve \"" + prop + "\" needs \"keys\": [[time, value…], …]");
          continue;
        }
        for (const auto& key : *keys) {
          // The count must match exactly: a localScale key has four numbers, such as [0.5, 1, 1,
          // 1], and an alpha key has two.
          if (!key.is_array() || static_cast<int>(key.size()) != n + 1 ||
              !std::all_of(key.begin(), key.end(), [](const nlohmann::json& x) { return x.is_number(); })) {
            context.Error("clip \"" + c.name + "\": a \"" + prop + "\" key is [time, " + std::to_string(n) +
                          " number(s)]; skipped");
            continue;
          }
          AnimationKey k;
          k.time = key[0].get<float>();
          for (int i = 0; i < n; ++i) k.value[i] = key[static_cast<size_t>(i + 1)].get<float>();
          curve.keys.push_back(k);
        }
        // Evaluate and Length need time order. The sort is stable so that keys sharing a time keep
        // their written order, which decides the direction of a step.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        c.curves.push_back(std::move(curve));
      }
    }
    AddClip(std::move(c));
  }
}

}  // namespace engine::ui
