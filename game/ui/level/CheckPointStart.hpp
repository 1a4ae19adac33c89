#pragma once
// Starting a level the way a tile's click does: the track is torn down and the level's recipe
// laid, its hearts are scattered over the heart slots the curves offer, and 0.8 s later the
// level run display takes over with its countdown.
#include "engine/core/Core.hpp"

class CheckPointStart : public engine::Component, public engine::SingleInstance<CheckPointStart> {
  SKID_COMPONENT(CheckPointStart)
 public:
  // Adds the starter to the scene on its own object, with the level list's heart holder
  // ("HeartParentObj") and the panel that clears it when they are missing.
  static CheckPointStart* Install();

  int _curId = 0;     // list index of the level being played
  int clickTime = 0;  // start requests since the last start completed
  engine::Ref<engine::GameObject> heartParentObj;
  int countDownsShown = 0;

  // A tile's click: starts level `id` once, however often it is clicked meanwhile.
  void OnExecuteStartGame(int id);
  engine::Routine ExecuteStartGame(int id);
  // The level run's countdown: numbers at 0.5, 1.5 and 2.5 s, the car sets off at 3.5 s.
  engine::Routine CountDown();
  void StartCheckPointGame();

  void Awake() override { PublishInstance(); }
};
