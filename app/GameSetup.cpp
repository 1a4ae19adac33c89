#include "GameSetup.hpp"

#include "engine/core/Prefab.hpp"

namespace skid {

void SetupGame(const engine::Options& options) {
  (void)options;
  (void)engine::ComponentRegistry::Get();
}

}  // namespace skid
