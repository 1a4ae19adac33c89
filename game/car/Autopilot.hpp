#pragma once
// A driver for headless runs, tests and the demo. It plays only through the pointer, like a
// player who watches the road: it holds when the curve's pivot comes abeam, keeps holding through
// the combo gates and lets go inside the exit once the nose has come round to the new road. The
// weak driver holds late or early, slips off the screen in some curves and gives up in a few.
// Between runs it presses what a player would press (revive, restart, start).
#include <functional>
#include <random>
#include <string>

#include "engine/core/Core.hpp"

class Autopilot : public engine::Component {
  SKID_COMPONENT(Autopilot)
 public:
  enum class Skill { Good, Weak };

  static Autopilot* Instance();
  // Adds a driver to the scene (on its own object) and its figures to the headless summary.
  static Autopilot* Install(Skill skill, unsigned seed);

  Skill skill = Skill::Good;
  bool takeRevive = true;   // press continue on the revive offer
  bool autoRestart = true;  // press restart on the result and start the next run
  float buttonDelay = 1.0f; // seconds a player takes to press a button on a screen
  bool steering = true;     // false: never holds (the car runs into the first curve's wall)
  // Starts an endless run the way the home screen's start button does; replaced by a tap on that
  // button once the home screen is in the scene.
  std::function<void()> startRun;

  int runs = 0;
  int scoreOfEndedRuns = 0;
  bool holding() const { return holding_; }

  static void StartEndlessRunLikeHome();

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool WantHold();
  void Press(bool down);
  void NewCurve();

  bool holding_ = false;
  bool runActive_ = false;
  float screenTime_ = 0.0f;   // how long the current screen has been up
  engine::Ref<engine::GameObject> curve_;  // turn point of the curve being planned
  // Per-curve plan of the weak driver.
  float holdAngle_ = 88.0f;
  float slipAfter_ = -1.0f;   // seconds of hold after which it lets go for a moment (-1: never)
  float slipFor_ = 0.0f;
  bool giveUp_ = false;       // lets go mid-curve and does not hold again
  float heldFor_ = 0.0f;
  float slipLeft_ = 0.0f;
  bool slipped_ = false;
  std::mt19937 rng_{1};
};
