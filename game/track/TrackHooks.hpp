#pragma once
// The seam between the run's rules and the track: the calls into the track generator, the curve
// pieces and the number signs that the car and the screens make. Each goes to the real class
// (TrackSpawn, CurveTrackInfo, GameManager) unless a test sets the hook of the same name; a call
// with neither (a scene without a track generator) logs once per name.
#include <functional>
#include <string>

#include "core/Global.hpp"

namespace engine {
class GameObject;
}

struct TrackHooks {
  // turnDir of the CurveTrackInfo on a turn-point object.
  std::function<Global::TurnDirection(engine::GameObject* turnPoint)> turnDirOf;
  std::function<void()> curveScaleEffect;         // TrackSpawn.CurveScaleEffect
  std::function<void()> stopAllCurveScaleEffect;  // TrackSpawn.StopAllCurveScaleEffect
  std::function<void(int)> trackDestoryMethod;    // TrackSpawn.TrackDestoryMethod
  std::function<void()> startTrackSpawnMethod;    // TrackSpawn.StartTrackSpawnMethod
  std::function<void(bool)> onSetStartTrackActive;  // TrackSpawn.OnSetStartTrackActive
  std::function<void(engine::GameObject*)> onChangeNumScale;  // GameManager.OnChangeNumScale

  static TrackHooks& Get();

  Global::TurnDirection TurnDirOf(engine::GameObject* turnPoint) const;
  void CurveScaleEffect() const;
  void StopAllCurveScaleEffect() const;
  void TrackDestoryMethod(int destoryType) const;
  void StartTrackSpawnMethod() const;
  void OnSetStartTrackActive(bool active) const;
  void OnChangeNumScale(engine::GameObject* numSign) const;
};
