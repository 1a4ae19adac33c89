#include "GameSetup.hpp"

#include "GameComponents.hpp"
#include "engine/audio/AudioSource.hpp"

namespace skid {

void SetupGame(const engine::Options& options) {
  engine::RegisterAudioComponents();
  RegisterGameComponents();
  ApplyGameOptions(options.seed);
}

}  // namespace skid
