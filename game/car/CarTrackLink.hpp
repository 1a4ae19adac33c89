#pragma once
// Old name of track/TrackHooks.hpp, still included by the autopilot; include TrackHooks instead.
#include "track/TrackHooks.hpp"
