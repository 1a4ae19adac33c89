#pragma once
// A driver for headless runs, tests and the demo. It plays only through the pointer, and it
// decides only from what a player sees: each frame its eye fills a PlayerView (the car's pose,
// the walls around it, the joints of the road ahead, the hints on screen) and the PlayerDriver
// decides from that view alone whether to hold. Between runs it presses what a player would
// press (revive, restart, start) where those buttons are drawn.
#include <functional>
#include <string>

#include "driver/PlayerDriver.hpp"
#include "engine/core/Core.hpp"

namespace engine::ui {
class Button;
}

class Autopilot : public engine::Component {
  SKID_COMPONENT(Autopilot)
 public:
  using Skill = PlayerDriver::Skill;

  static Autopilot* Instance();
  // Adds a driver to the scene (on its own object) and its figures to the headless summary.
  static Autopilot* Install(Skill skill, unsigned seed);

  Skill skill = Skill::Good;
  bool takeRevive = true;   // press continue on the revive offer
  bool autoRestart = true;  // press restart on the result and start the next run
  float buttonDelay = 1.0f; // seconds a player takes to press a button on a screen
  bool steering = true;     // false: never holds (the car runs into the first curve's wall)
  // Set by tests that start their own runs; otherwise the driver taps the home screen's start.
  std::function<void()> startRun;

  int runs = 0;
  int scoreOfEndedRuns = 0;
  int plansDrawn() const { return driver_.plansDrawn; }  // one plan per curve and attempt
  bool holding() const { return holding_; }

  // The home screen's start routine, for callers that start runs themselves.
  static void StartEndlessRunLikeHome();

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool WantHold();
  // What a player sees this frame.
  PlayerView Look();
  void Press(bool down);
  // Taps a button where it is drawn: pressed this frame, released the next. False while the
  // button is not on screen or not at rest yet (still sliding or folding in).
  bool Tap(engine::ui::Button* button);
  // The launch's consent dialog and sign-in panel, answered as a player would; true while one
  // is up.
  bool AnswerLaunchScreens(float dt);

  bool holding_ = false;
  bool runActive_ = false;
  float screenTime_ = 0.0f;   // how long the current screen has been up
  bool tapping_ = false;      // a tap's press is down; released next frame
  bool startTapped_ = false;  // the last tap was on start: see whether it took
  engine::Vector2 tapAt_{0.0f};
  engine::Vector2 lastButtonAt_{-1.0f};
  engine::Ref<engine::GameObject> car_;  // the player's car, found by its tag
  PlayerDriver driver_;
  unsigned lookFrames_ = 0;
};
