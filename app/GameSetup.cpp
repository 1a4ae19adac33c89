#include "GameSetup.hpp"

#include "GameComponents.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Physics.hpp"

namespace skid {

void SetupGame(const engine::Options& options) {
  engine::RegisterAudioComponents();
  engine::RegisterPhysicsComponents();
  RegisterGameComponents();
  ApplyGameOptions(options.seed);
}

}  // namespace skid
