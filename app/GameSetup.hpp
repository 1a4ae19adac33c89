#pragma once
#include "engine/platform/Options.hpp"

namespace skid {
// Registers the engine's and the game's component types and applies the game's options.
void SetupGame(const engine::Options& options);
}  // namespace skid
