/*
 * Registers AudioManager with the component registry, unless BeginGroup refuses the group
 * "game/audio".
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "audio/AudioManager.hpp"

void RegisterGameAudioComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/audio")) return;
  r.Register<AudioManager>();
}
