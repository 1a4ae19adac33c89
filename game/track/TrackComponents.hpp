#pragma once
// Adds the track's component types to the prefab factory: TrackSpawn, CurveTrackInfo, ResMgr.
void RegisterTrackComponents();
