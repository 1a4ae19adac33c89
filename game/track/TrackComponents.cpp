#include "track/TrackComponents.hpp"

#include "engine/core/Prefab.hpp"
#include "track/CurveTrackInfo.hpp"
#include "track/ResMgr.hpp"
#include "track/TrackSpawn.hpp"

void RegisterTrackComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<TrackSpawn>("TrackSpawn");
  r.Register<CurveTrackInfo>("CurveTrackInfo");
  r.Register<ResMgr>("ResMgr");
}
