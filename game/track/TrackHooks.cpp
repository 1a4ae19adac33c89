/*
 * Passes calls from the run's rules to the track. Each method tries the hook of its own first,
 * then the live object, and at last logs through Missing, except TurnDirOf, which answers none
 * without a log. The hooks sit on the one object that Get returns, so a hook set there affects
 * every later caller until it is cleared.
 */
#include "track/TrackHooks.hpp"

#include <set>

#include "core/GameManager.hpp"
#include "engine/core/Core.hpp"
#include "track/CurveTrackInfo.hpp"
#include "track/TrackSpawn.hpp"

namespace {
void Missing(const char* what) {
  // The set holds strings, so names are compared by text and a call repeated each frame logs once.
  static std::set<std::string> told;
  if (told.insert(what).second) engine::Debug::LogWarning(std::string("no ") + what + " in the scene: the call does nothing");
}
}  // namespace

TrackHooks& TrackHooks::Get() {
  static TrackHooks link;
  return link;
}

Global::TurnDirection TrackHooks::TurnDirOf(engine::GameObject* turnPoint) const {
  // A hook gets the turn point unchecked, even null; the null test below serves the real lookup
  // only.
  if (turnDirOf) return turnDirOf(turnPoint);
  auto* info = turnPoint ? turnPoint->GetComponent<CurveTrackInfo>() : nullptr;
  return info ? info->turnDir : Global::TurnDirection::none;
}

void TrackHooks::CurveScaleEffect() const {
  if (curveScaleEffect)
    curveScaleEffect();
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->CurveScaleEffect();
  else
    Missing("TrackSpawn.CurveScaleEffect");
}
void TrackHooks::StopAllCurveScaleEffect() const {
  if (stopAllCurveScaleEffect)
    stopAllCurveScaleEffect();
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->StopAllCurveScaleEffect();
  else
    Missing("TrackSpawn.StopAllCurveScaleEffect");
}
void TrackHooks::TrackDestoryMethod(int destoryType) const {
  if (trackDestoryMethod)
    trackDestoryMethod(destoryType);
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->TrackDestoryMethod(destoryType);
  else
    Missing("TrackSpawn.TrackDestoryMethod");
}
void TrackHooks::StartTrackSpawnMethod() const {
  if (startTrackSpawnMethod)
    startTrackSpawnMethod();
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->StartTrackSpawnMethod();
  else
    Missing("TrackSpawn.StartTrackSpawnMethod");
}
void TrackHooks::OnSetStartTrackActive(bool active) const {
  if (onSetStartTrackActive)
    onSetStartTrackActive(active);
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->OnSetStartTrackActive(active);
  else
    Missing("TrackSpawn.OnSetStartTrackActive");
}
// The one call here that falls back to GameManager instead of TrackSpawn.
void TrackHooks::OnChangeNumScale(engine::GameObject* numSign) const {
  if (onChangeNumScale)
    onChangeNumScale(numSign);
  else if (GameManager* gm = GameManager::Instance())
    gm->OnChangeNumScale(numSign);
  else
    Missing("GameManager.OnChangeNumScale");
}
