#pragma once
// The car collection screen. For now: placing the selected car where it is driven and where the
// result screens show it.
#include "core/Global.hpp"
#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

class CollectPanel : public Screen<CollectPanel> {
  SKID_COMPONENT(CollectPanel)
 public:
  void Awake() override;
  // The driven car is placed before the game's first frame, once the data are loaded.
  void Start() override { SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj); }

  void SpawnSelectCar(Global::SpawnSelectCarPlace place);
  void OnSpawnSelectCarInSettlementCamera() { SpawnSelectCar(Global::SpawnSelectCarPlace::SettlementCamera); }
  // The daily sign-in's car: the first one not yet owned becomes the player's and is saved. The
  // collection screen that presents it is not in the game yet.
  void OnGetDailySignCarAndShowIt();

  engine::Ref<engine::GameObject> settlementCamera;  // tagged "SettlementCamera"
  engine::Vector3 settlementCarPos{0.05395508f, -0.024f, 0.931f};
  engine::Vector3 settlementCarRot{14.595f, -132.263f, 15.498f};
  engine::Vector3 settlementCarScale{1.949573f, 1.949571f, 1.949572f};
};

// Folder of a car class's models below "Prefab/": "CARS1/" to "CARSVIP/", empty outside 1 to 4.
const char* CarClassFolder(int carType);
