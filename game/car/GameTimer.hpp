#pragma once
// A count-up or count-down timer ticked by its owner each frame.
#include "data/DataEnums.hpp"

class GameTimer {
 public:
  explicit GameTimer(TimerType value) : _timerType(value) {}

  void StartTimer(int timerValue);
  void StopTimer() { _isStartTimer = false; }
  // One tick with the frame time. A count-down ends one tick after it reaches 0.
  void SetTimer(float value);
  // Raw change, without the running check or the end detection.
  void UpdateTimer(float value);

  int GetTime() const { return static_cast<int>(_timer); }  // truncated toward zero
  bool GetTimerState() const { return isEnd; }
  float Value() const { return _timer; }
  bool IsRunning() const { return _isStartTimer; }
  TimerType Type() const { return _timerType; }

 private:
  float _timer = 0.0f;
  bool _isStartTimer = false;
  bool isEnd = false;
  TimerType _timerType;
};
