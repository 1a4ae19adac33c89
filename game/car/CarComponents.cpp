#include "car/CarComponents.hpp"

#include "car/Autopilot.hpp"
#include "car/CameraFollowScript.hpp"
#include "car/CarControllTest.hpp"
#include "collection/CollectPanel.hpp"
#include "effects/QiDianEffect.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/core/Prefab.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/ScreenComponents.hpp"
#include "ui/level/CheckPointPanels.hpp"

void RegisterCarComponents() {
  RegisterScreenComponents();
  auto& r = engine::ComponentRegistry::Get();
  r.Register<CarControllTest>("CarControllTest");
  r.Register<CameraFollowScript>("CameraFollowScript");
  r.Register<Autopilot>("Autopilot");
  r.Register<CollectPanel>("CollectPanel");
  r.Register<RunningPanel>("RunningPanel");
  r.Register<DiamondPanel>("DiamondPanel");
  r.Register<ContinuePanel>("ContinuePanel");
  r.Register<SettlementPanel>("SettlementPanel");
  r.Register<CheckPointRunningPanel>("CheckPointRunningPanel");
  r.Register<CheckPointContinuePanel>("CheckPointContinuePanel");
  r.Register<CheckPointSettlementPanel>("CheckPointSettlementPanel");
  r.Register<TrackEffect>("TrackEffect");
  r.Register<QiDianEffect>("QiDianEffect");
}
