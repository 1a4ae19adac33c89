/*
 * Registers the track's component types in the component registry, or none of them when BeginGroup
 * returns false.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "track/CurveTrackInfo.hpp"
#include "track/ResMgr.hpp"
#include "track/TrackSpawn.hpp"

void RegisterTrackComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/track")) return;
  r.Register<TrackSpawn>();
  r.Register<CurveTrackInfo>();
  r.Register<ResMgr>();
}
