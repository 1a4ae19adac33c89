#pragma once
#include "engine/platform/Options.hpp"

namespace skid {

// Runs the game with the given options until it quits or a bound is reached. Returns the
// process exit code.
int RunSession(const engine::Options& options, const char* argv0);

}  // namespace skid
