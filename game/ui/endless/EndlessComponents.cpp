/*
 * Registers the endless mode's components with the engine's registry. BeginGroup is asked first,
 * and a false answer skips the whole list, so the calls run only when the group is accepted.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/CountDown.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/endless/ShowFPS.hpp"
#include "ui/endless/StartPanel.hpp"

void RegisterEndlessScreenComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/ui/endless")) return;
  r.Register<StartPanel>();
  r.Register<CountDown>();
  r.Register<RunningPanel>();
  r.Register<DiamondPanel>();
  r.Register<ContinuePanel>();
  r.Register<SettlementPanel>();
  r.Register<ShowFPS>();
}
