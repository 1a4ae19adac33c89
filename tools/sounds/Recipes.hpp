#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Synth.hpp"

namespace snd {

struct Recipe {
  std::string name;  // the clip's asset name; the file is "<name>.wav", or "<name>.ogg" for music
  bool loop;         // music: rendered seamless, no fades at the ends
  double peak;       // level the clip is normalised to (full scale = 1)
  std::function<std::vector<Buffer>()> make;  // one buffer per channel
};

// Every clip the game loads, in one table.
const std::vector<Recipe>& Recipes();

}  // namespace snd
