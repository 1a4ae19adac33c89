/*
 * Brings all component registration together. SetupGameComponents registers the engine's types,
 * installs the UI event system and runs the game's own groups through RegisterGameComponents. Its
 * result is whether the registry then holds no name conflicts.
 */
#include "GameComponents.hpp"

#include "core/Global.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UIComponents.hpp"

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterGameAudioComponents();
  RegisterDataComponents();
  RegisterTrackComponents();
  RegisterCarComponents();
  RegisterEffectComponents();
  RegisterPanelComponents();
  RegisterEndlessScreenComponents();
  RegisterLevelScreenComponents();
  RegisterCollectionComponents();
  RegisterSdkComponents();
  RegisterSigninComponents();
  RegisterSettingsComponents();
  RegisterAchievementComponents();
  RegisterPromoComponents();
}

bool SetupGameComponents() {
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterPhysicsComponents();
  engine::ui::RegisterUIComponents();
  engine::ui::EventSystem::Install();
  RegisterGameComponents();
  // Asked last, so a clash between any of the groups above counts.
  return engine::ComponentRegistry::Get().Conflicts().empty();
}

void ApplyGameOptions(std::optional<unsigned> seed) {
  // Without a seed, the random state is left alone.
  if (seed) Global::Instance()->SetRandomSeed(*seed);
}
