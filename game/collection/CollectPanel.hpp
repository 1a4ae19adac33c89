#pragma once
// The car collection screen: the catalogue class by class in a 3D showroom, the unlock offers,
// choosing the car to drive and its paint, and placing the chosen car where it is driven and where
// the result screens show it.
#include <vector>

#include "core/Global.hpp"
#include "data/DataEnums.hpp"
#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

class CarData;
namespace engine::ui {
class Button;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

class CollectPanel : public Screen<CollectPanel> {
  SKID_COMPONENT(CollectPanel)
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  void OnSetCollectPanelActive(bool active);
  // The daily sign-in's award: the first car of the catalogue it gives that is not owned yet
  // becomes the player's, and the screen opens on it.
  void OnGetDailySignCarAndShowIt();

  // Class tabs (1 Normal, 2 Classic, 3 Ultimate, 4 VIP).
  void OnNormalCarToggleValueChange();
  void OnClassicCarToggleValueChange();
  void OnUltimateCarToggleValueChange();
  void OnVIPCarToggleValueChange();
  void OnChnangeTopButtonTestColor(int i);
  CarType GetCarType() const;

  void OnCloseBtnClick();
  void OnSelectBtnClick();
  void OnUnlockByDiamondBtnClick();
  void OnUnlockByShareBtnClick();
  void OnUnlockByWatchAdvBtnClick();
  void OnWatchAdvAddDiamondBtnClick();

  // The showroom.
  void DoSpawnCar(int btnNum);
  void DoSapwnCarToggle(int toggleNum);
  void CarObjDestory();
  void OnPreviousCarBtnClick();
  void OnNextCarBtnClick();
  void PreviousAndNextMethod();
  void OnColorBtnClick();
  void OnColorToggleValueChange(int id);
  void OnChangeCarColorMethod(const engine::Color& TargetColor, int id);

  void SpawnSelectCar(Global::SpawnSelectCarPlace place);
  void OnSpawnSelectCarInSettlementCamera() { SpawnSelectCar(Global::SpawnSelectCarPlace::SettlementCamera); }

  // The displayed car's record (nullptr outside a class or the class's list).
  CarData* DisplayedCar() const;
  // The showroom cars of the displayed class, in class-list order (a car whose model is missing
  // holds an empty place, so the row keeps its places).
  std::vector<engine::Ref<engine::GameObject>>* DisplayedObjList();

  bool panelIsActive = false;
  engine::Ref<engine::GameObject> collectCamera, collectModel, carObj, settlementCamera;
  engine::Vector3 firstCarPos{0.0f, -0.357f, 2.856f};
  engine::Vector3 collectCarScale{1.3f, 1.3f, 1.3f};
  engine::Vector3 spawnCarRotation{0.0f, -157.302f, 0.0f};
  float distanceBetweenCar = 2.0f;
  engine::Vector3 nextCarPos{0.0f};
  engine::Vector3 settlementCarPos{0.05395508f, -0.024f, 0.931f};
  engine::Vector3 settlementCarRot{14.595f, -132.263f, 15.498f};
  engine::Vector3 settlementCarScale{1.949573f, 1.949571f, 1.949572f};

  engine::Ref<engine::ui::Toggle> normalCar, classicCar, ultimateCar, VIPCar;
  engine::Ref<engine::ui::Text> normal_Text, classic_Text, ultimate_Text;
  engine::Color topBtnOpen_color{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color topBtnClose_color{0.08627451f, 0.5019608f, 0.56078434f, 1.0f};

  engine::Ref<engine::ui::ToggleGroup> carToggleGroup;
  engine::Ref<engine::ui::Button> previousCarBtn, nextCarBtn, closeBtn, selectBtn, colorBtn;
  engine::Ref<engine::GameObject> selectUIObj, selectBtnObj, selectImageObj, whileImg_Obj, unSelectUIObj;
  engine::Ref<engine::ui::Toggle> color1_Toggle, color2_Toggle, color3_Toggle, color4_Toggle;
  engine::Ref<engine::ui::Button> unlockByDiamondBtn, unlockByShareBtn, unlockByWatchAdvBtn, watchAdvAddDiamondBtn;
  engine::Ref<engine::ui::Text> unlockByDiamond_DiamondText, unlockByWatchAdvText;
  engine::Ref<engine::GameObject> unlockByDailySign, noADSBtn, levelUpMoreDiamondBtn, GiftMoreDiamondBtn,
      startForFreeBtn;

  bool IsGet = false;
  bool isSelectBtnClick = false;
  bool isShowSelectBtn = true;
  bool isColorBtnClick = false;

  std::vector<engine::Ref<engine::GameObject>> car1ObjList, car2ObjList, car3ObjList, carVIPObjList;
  std::vector<engine::Ref<engine::ui::Toggle>> carToggleList;
  float curCollectCameraPos_x = 0.0f;

  int curCarNum = 0;
  int curCarCount = 0;
  int curCarTypeNum = -1;
  bool isLanchGame = false;

 private:
  void FindParts();
  // The owned, offer and selected state of the displayed car, and the offer's controls.
  void ShowCarState();
  void Unlocked(CarData& car);
  void SendBuyCar(const CarData& car) const;
  void SetMarkers(bool shown);
  void StepCar(int step);
  bool partsFound_ = false;
};

// Folder of a car class's models below "Prefab/": "CARS1/" to "CARSVIP/", empty outside 1 to 4.
const char* CarClassFolder(int carType);
// The cars of class 1 to 4 (nullptr for any other number).
const std::vector<std::shared_ptr<CarData>>* CarClassList(int carType);
