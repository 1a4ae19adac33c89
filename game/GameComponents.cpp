#include "GameComponents.hpp"

#include "audio/AudioManager.hpp"
#include "core/GameManager.hpp"
#include "core/Global.hpp"
#include "data/LoadData.hpp"
#include "effects/EffectComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "car/CarComponents.hpp"
#include "sdk/SdkComponents.hpp"
#include "track/TrackComponents.hpp"

void RegisterGameComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<GameManager>("GameManager");
  r.Register<AudioManager>("AudioManager");
  r.Register<LoadData>("LoadData");
  RegisterTrackComponents();
  RegisterCarComponents();
  RegisterEffectComponents();
  RegisterSdkComponents();
}

void ApplyGameOptions(std::optional<unsigned> seed) {
  if (seed) Global::Instance()->SetRandomSeed(*seed);
}
