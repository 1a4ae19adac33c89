#pragma once
// Brings the preferences into a known state when the game scene is created, and carries the
// development shortcuts of desktop builds.
#include <functional>

#include "engine/core/Component.hpp"

class GameManager : public engine::Component {
  SKID_COMPONENT(GameManager)

 public:
  static GameManager* Instance();

  // Writes every missing preference default (in table order) and the four car colours.
  void PrefsInitialize();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Development shortcuts: Y swaps to the home music, N to the race music, 0-3 shows a track
  // colour. Tests may replace the music actions; the track colour reaches the track effect
  // through the hook it sets when it is created.
  std::function<void()> onDevHomeMusic;
  std::function<void()> onDevGameMusic;
  std::function<void(int)> onDevTrackColor;
};
