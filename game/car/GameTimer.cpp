/*
 * Runs a timer up or down by its type; SetTimer has no effect until StartTimer has been called.
 */
#include "car/GameTimer.hpp"

void GameTimer::StartTimer(int timerValue) {
  _timer = static_cast<float>(timerValue);
  _isStartTimer = true;
  isEnd = false;
}

void GameTimer::SetTimer(float value) {
  if (!_isStartTimer) return;
  if (_timerType == TimerType::Add) {
    _timer += value;
    return;
  }
  // Checked before subtracting, so 0.5 less 1.0 leaves -0.5 and the end comes a tick later.
  if (_timer <= 0.0f) {
    _isStartTimer = false;
    isEnd = true;
    return;
  }
  isEnd = false;
  _timer -= value;
}

void GameTimer::UpdateTimer(float value) {
  if (_timerType == TimerType::Add)
    _timer += value;
  else
    _timer -= value;
}
