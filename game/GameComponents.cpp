#include "GameComponents.hpp"

#include "core/Global.hpp"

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
}

void ApplyGameOptions(std::optional<unsigned> seed) {
  if (seed) Global::Instance()->SetRandomSeed(*seed);
}
