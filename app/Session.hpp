#pragma once
#include <optional>

#include "Script.hpp"
#include "engine/platform/Options.hpp"

namespace skid {

// Runs the game with the given options (and play script, if any) until it quits, a bound is
// reached or the script ends. Returns the process exit code.
int RunSession(const engine::Options& options, const char* argv0, const std::optional<Script>& script);

}  // namespace skid
