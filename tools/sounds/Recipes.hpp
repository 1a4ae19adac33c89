#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Synth.hpp"

namespace snd {

struct Recipe {
  std::string name;  // the clip's asset name; the file is "<name>.ogg"
  bool loop;         // music: rendered seamless, no fades at the ends
  double peak;       // level the clip is normalised to (full scale = 1)
  std::function<std::vector<Buffer>()> make;  // one buffer per channel
};

// Every clip the game loads, in one table.
const std::vector<Recipe>& Recipes();

// The clip as it is written: made, then finished the same way for all. Effects lose any DC
// offset and fade to exact zero at both ends (no click when they start or are cut); every clip
// is normalised to its peak.
std::vector<Buffer> Render(const Recipe& r);

}  // namespace snd
