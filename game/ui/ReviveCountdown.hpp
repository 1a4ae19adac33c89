#pragma once
// The ten seconds a revive offer stays open: the continue button with its ring and the seconds
// inside it, and the no-thanks button that appears after a while. Both revive screens (endless
// and level) own one; what happens when the time runs out is theirs.
#include <functional>

#include "car/GameTimer.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Animation;
class Button;
class Image;
class Text;
}  // namespace engine::ui

class ScreenBase;

class ReviveCountdown {
 public:
  static constexpr int kOfferSeconds = 10;

  // The controls below `screen`'s "SetActive/ContinueButton" and "SetActive/NoThanksButton",
  // with the two handlers added to the buttons.
  void Find(const ScreenBase& screen, std::function<void()> onContinue, std::function<void()> onNoThanks);

  // Before an offer: no choice made, no-thanks hidden, a full ring showing 10, the clock at 0 and
  // still.
  void Reset();
  // The clock runs from 0 and the ring's animation plays.
  void Run();
  // One frame: the whole seconds left shown in the ring. True once, in the frame the time runs out
  // (the clock is stopped then).
  bool Tick(float deltaTime);
  void Stop() { countDown_timer.StopTimer(); }
  void StopAnimation();
  void ShowNoThanks();
  int Elapsed() const { return countDown_timer.GetTime(); }  // whole seconds

  engine::ui::Button* continueButton() const;
  engine::ui::Button* noThanksButton() const;

  bool isNoThanksBtnClik = false;  // the player declined

 private:
  engine::Ref<engine::ui::Button> continueBtn, noThanksBtn;
  engine::Ref<engine::ui::Image> countDownBG;  // the ring on the continue button
  engine::Ref<engine::ui::Animation> countDownAnimation;
  engine::Ref<engine::ui::Text> secondsText;  // whole seconds left, inside the ring
  GameTimer countDown_timer{TimerType::Add};
  bool startCountDown = false;  // the time-out has been handled for this offer
};
