#pragma once
#include "engine/platform/Options.hpp"

namespace skid {
// Registers the engine's and the game's component types and applies the game's options. False
// when a component name was registered twice (logged): the game must not start then.
bool SetupGame(const engine::Options& options);
}  // namespace skid
