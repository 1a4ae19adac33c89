#pragma once
// The two music loops. Each is rendered as a true loop: every tail that runs past the end is
// wrapped onto the start and every filter runs over the loop twice, so it repeats without a seam.
#include <vector>

#include "Synth.hpp"

namespace snd {

// Home screen: dark wind over a low drone, distant tones; 24 s, stereo.
std::vector<Buffer> CreepyWind();
// Race: 126 BPM, eight bars of four beats (exactly 672000 samples), stereo.
std::vector<Buffer> SpaceDrop();

}  // namespace snd
