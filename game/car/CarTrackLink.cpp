/*
 * Passes the car's requests on to the track and game code. Most methods try an installed callback
 * first, then the live singleton, and otherwise log a warning, so the car still runs in a scene
 * that lacks either. The turn direction falls back to the curve's own component instead, and model
 * loading goes straight to the resource manager.
 */
#include "car/CarTrackLink.hpp"

#include <set>

#include "core/GameManager.hpp"
#include "engine/core/Core.hpp"
#include "track/CurveTrackInfo.hpp"
#include "track/ResMgr.hpp"
#include "track/TrackSpawn.hpp"

namespace {
void Missing(const char* what) {
  // insert reports true just the first time a name is added, so each absent target is logged once
  // and not on every call.
  static std::set<std::string> told;
  if (told.insert(what).second) engine::Debug::LogWarning(std::string("car: no hook for ") + what + " yet");
}
}  // namespace

CarTrackLink& CarTrackLink::Get() {
  // Built on first use and shared by all callers, so a callback set on it takes effect everywhere.
  static CarTrackLink link;
  return link;
}

Global::TurnDirection CarTrackLink::TurnDirOf(engine::GameObject* turnPoint) const {
  // An installed callback receives the pointer unchecked, even null. Without one, a null object or
  // one with no CurveTrackInfo counts as having no direction.
  if (turnDirOf) return turnDirOf(turnPoint);
  auto* info = turnPoint ? turnPoint->GetComponent<CurveTrackInfo>() : nullptr;
  return info ? info->turnDir : Global::TurnDirection::none;
}

void CarTrackLink::CurveScaleEffect() const {
  if (curveScaleEffect)
    curveScaleEffect();
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->CurveScaleEffect();
  else
    Missing("TrackSpawn.CurveScaleEffect");
}
void CarTrackLink::StopAllCurveScaleEffect() const {
  if (stopAllCurveScaleEffect)
    stopAllCurveScaleEffect();
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->StopAllCurveScaleEffect();
  else
    Missing("TrackSpawn.StopAllCurveScaleEffect");
}
void CarTrackLink::TrackDestoryMethod(int destoryType) const {
  if (trackDestoryMethod)
    trackDestoryMethod(destoryType);
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->TrackDestoryMethod(destoryType);
  else
    Missing("TrackSpawn.TrackDestoryMethod");
}
void CarTrackLink::StartTrackSpawnMethod() const {
  if (startTrackSpawnMethod)
    startTrackSpawnMethod();
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->StartTrackSpawnMethod();
  else
    Missing("TrackSpawn.StartTrackSpawnMethod");
}
void CarTrackLink::OnSetStartTrackActive(bool active) const {
  if (onSetStartTrackActive)
    onSetStartTrackActive(active);
  else if (TrackSpawn* t = TrackSpawn::Instance())
    t->OnSetStartTrackActive(active);
  else
    Missing("TrackSpawn.OnSetStartTrackActive");
}
void CarTrackLink::OnChangeNumScale(engine::GameObject* numSign) const {
  if (onChangeNumScale)
    onChangeNumScale(numSign);
  else if (GameManager* gm = GameManager::Instance())
    gm->OnChangeNumScale(numSign);
  else
    Missing("GameManager.OnChangeNumScale");
}

engine::GameObject* CarTrackLink::LoadModel(const std::string& path) {
  engine::GameObject* obj = ResMgr::Instance()->LoadModel(path);
  // Copies are marked the way the showroom and the car place look for them.
  if (obj && obj->name.find("(Clone)") == std::string::npos) obj->name += "(Clone)";
  return obj;
}
