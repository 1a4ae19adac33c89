#pragma once
// The car's calls into the track generator, the curve pieces and the number signs. Each goes to
// the real class (TrackSpawn, CurveTrackInfo, ResMgr, GameManager) unless a hook replaces it (tests, tools).
// A call with neither logs once per name, so none vanishes silently.
#include <functional>
#include <string>

#include "core/Global.hpp"

namespace engine {
class GameObject;
}

struct CarTrackLink {
  // turnDir of the CurveTrackInfo on a turn-point object.
  std::function<Global::TurnDirection(engine::GameObject* turnPoint)> turnDirOf;
  std::function<void()> curveScaleEffect;         // TrackSpawn.CurveScaleEffect
  std::function<void()> stopAllCurveScaleEffect;  // TrackSpawn.StopAllCurveScaleEffect
  std::function<void(int)> trackDestoryMethod;    // TrackSpawn.TrackDestoryMethod
  std::function<void()> startTrackSpawnMethod;    // TrackSpawn.StartTrackSpawnMethod
  std::function<void(bool)> onSetStartTrackActive;  // TrackSpawn.OnSetStartTrackActive
  std::function<void(engine::GameObject*)> onChangeNumScale;  // GameManager.OnChangeNumScale

  static CarTrackLink& Get();

  // ResMgr.LoadModel: a new instance of "Prefab/" + path named "<name>(Clone)", or nullptr.
  static engine::GameObject* LoadModel(const std::string& path);

  Global::TurnDirection TurnDirOf(engine::GameObject* turnPoint) const;
  void CurveScaleEffect() const;
  void StopAllCurveScaleEffect() const;
  void TrackDestoryMethod(int destoryType) const;
  void StartTrackSpawnMethod() const;
  void OnSetStartTrackActive(bool active) const;
  void OnChangeNumScale(engine::GameObject* numSign) const;
};
