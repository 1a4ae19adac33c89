#pragma once
// Brings the preferences into a known state when the game scene is created, carries the
// development shortcuts of desktop builds, and runs the colour fades of the track and start line
// (one owner, so a scheme change can stop every fade and breathing loop at once).
#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/SingleInstance.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Material;
}

class GameManager : public engine::Component, public engine::SingleInstance<GameManager> {
  SKID_COMPONENT(GameManager)

 public:
  // The development shortcuts answer only when this is set (the --dev flag): a player would hit
  // them by accident.
  static inline bool devKeys = false;

  // Writes every missing preference default (in table order) and the four car colours.
  void PrefsInitialize();

  void Awake() override;
  void Update() override;

  // Fades the material's "_Color" to `to` over `time` seconds, then calls `action`. Opaque black
  // as `from` means: start from the colour the material has.
  void ChangeColor(std::shared_ptr<engine::Material> target, engine::Color from, engine::Color to, float time,
                   std::function<void()> action = {});
  engine::Routine DoChangeColor(std::shared_ptr<engine::Material> target, engine::Color from, engine::Color to,
                                float time, std::function<void()> action);
  // Swings the colour between `from` and `to`, `time` seconds each way, until the next
  // StopDoBreathChangColor.
  void DoBreathChangColor(std::shared_ptr<engine::Material> target, engine::Color from, engine::Color to, float time,
                          std::function<void()> action = {});
  engine::Routine BreathChangeColor(std::shared_ptr<engine::Material> target, engine::Color from, engine::Color to,
                                    float time, std::function<void()> action);
  // Stops every fade and breathing loop running here.
  void StopDoBreathChangColor();
  // The pop of a track number sign after a combo: from a third of its size back to its own.
  void OnChangeNumScale(engine::GameObject* go);

  bool stopBreath = false;

  // Development shortcuts: Y swaps to the home music, N to the race music, 0-3 shows a track
  // colour. Tests may replace these actions; without one the track colour goes to TrackEffect.
  std::function<void()> onDevHomeMusic;
  std::function<void()> onDevGameMusic;
  std::function<void(int)> onDevTrackColor;
};
