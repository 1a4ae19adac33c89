/*
 * Runs the car showroom: it spawns one class of cars as a row of models, moves a camera along the
 * row, and lets the player unlock, paint and pick a car. The pair curCarTypeNum and curCarNum
 * names the displayed car, and the button handlers act on that pair. Handlers change records,
 * flags and target positions; Update then glides the camera and the buttons towards them. The
 * picked car is kept in PlayerPrefs, and SpawnSelectCar builds it from there, either for driving
 * or in front of the settlement camera.
 */
#include "collection/CollectPanel.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/PrefsTags.hpp"
#include "data/CarData.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "sdk/Screenshot.hpp"
#include "track/ObjTags.hpp"
#include "track/ResMgr.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;

namespace {
constexpr const char* kWrongClass = "错误！！！错误车辆类型";

void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}

// AudioManager also does the saving of the car catalogue, so without an instance nothing is
// written.
void SaveCatalogue() {
  if (AudioManager* a = AudioManager::Instance()) a->SaveCarCollectJsonData();
}

bool AnalyticsReady() {
  QIVADHelper* h = QIVADHelper::Instance();
  return h && h->IsEnvReady();
}

// A reference that gives null is skipped, so callers can switch optional parts without testing
// them first.
void SetActive(const Ref<GameObject>& o, bool active) {
  if (GameObject* g = o.Get()) g->SetActive(active);
}
template <class C>
void SetActive(const Ref<C>& c, bool active) {
  if (C* p = c.Get()) p->gameObject()->SetActive(active);
}

// The count must exceed i: child 1 needs at least two children. A null component is accepted and
// ignored.
void SetChildActive(Component* c, int i, bool active) {
  if (c && c->transform()->childCount() > i) c->transform()->GetChild(i)->gameObject()->SetActive(active);
}

void Paint(GameObject* car, const Color& colour) {
  if (!car || car->transform()->childCount() < 1) return;
  // Child 0 of a car model carries the mesh that takes the paint. The shared material only serves
  // as the check that there is one; the colour itself is set through material().
  auto* r = car->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
  if (!r || !r->sharedMaterial()) return;
  r->material()->SetColor(glm::vec4(colour.r, colour.g, colour.b, colour.a));
}

// Colour k (1 to 4) of the start-up palette, opaque; nullopt outside the palette.
std::optional<Color> CarColour(int k) {
  const auto& colours = Global::Instance()->CarColorList;
  // The bound is the palette's real size, so with three colours loaded an id of 4 gives nullopt.
  // Ids start at 1, hence id 1 reads entry 0.
  if (k < 1 || k > static_cast<int>(colours.size())) return std::nullopt;
  const ColorData& c = colours[k - 1];
  return Color(c.r, c.g, c.b, 1.0f);
}

// An id outside the palette leaves the model in the colour it was loaded with.
void PaintId(GameObject* car, int colorId) {
  if (auto c = CarColour(colorId)) Paint(car, *c);
}

// The showroom camera is off while the screen is closed, so it is looked up among the inactive too.
GameObject* FindTaggedAmongAll(GameObject* o, std::string_view tag) {
  if (o->CompareTag(tag)) return o;
  for (int i = 0; i < o->transform()->childCount(); ++i)
    if (GameObject* f = FindTaggedAmongAll(o->transform()->GetChild(i)->gameObject(), tag)) return f;
  return nullptr;
}
// Walks the roots in order, each one depth first, and takes the first match. Null is possible when
// the showroom is not in the scene yet; OnSetCollectPanelActive then tries again.
GameObject* FindCollectCamera() {
  for (const auto& r : Engine::Get().ActiveScene().roots())
    if (GameObject* f = FindTaggedAmongAll(r.get(), "CollectCamera")) return f;
  return nullptr;
}

// Covers the share k of the way from a to b. The cap at 1 makes a long frame land on b instead of
// passing it: from 0 to 700, k = 0.05 gives 35 and k = 1.5 gives 700.
float Glide(float a, float b, float k) { return a + (b - a) * std::min(k, 1.0f); }
}  // namespace

// The slash is part of the result because callers append the car's name directly.
const char* CarClassFolder(int carType) {
  switch (carType) {
    case 1: return "CARS1/";
    case 2: return "CARS2/";
    case 3: return "CARS3/";
    case 4: return "CARSVIP/";
    default: return "";
  }
}

// Gives a pointer to Global's own list, not a copy, so an index into it is the same number that
// curSelectCar stores. Null for a class outside 1 to 4, which callers have to test.
const std::vector<std::shared_ptr<CarData>>* CarClassList(int carType) {
  Global* g = Global::Instance();
  switch (carType) {
    case 1: return &g->Car1CollectDataList;
    case 2: return &g->Car2CollectDataList;
    case 3: return &g->Car3CollectDataList;
    case 4: return &g->CarVIPCollectDataList;
    default: return nullptr;
  }
}

void CollectPanel::Awake() {
  Screen::Awake();
  // Other screens close this one by name (the home screen's back key).
  RegisterMessage("OnSetCollectPanelActive", [this](const std::any& arg) {
    // The pointer form of any_cast yields null on a type mismatch, so a message without a bool is
    // ignored instead of throwing.
    if (auto* b = std::any_cast<bool>(&arg)) OnSetCollectPanelActive(*b);
  });
  FindParts();
}

void CollectPanel::FindParts() {
  // Awake and Start both call this. Without the flag the second call would add every listener
  // again, and one tap on Next would move two cars.
  if (partsFound_) return;
  partsFound_ = true;
  // References that are already set are kept; only the empty ones are looked up in the scene.
  if (!collectCamera) collectCamera = FindCollectCamera();
  if (!settlementCamera) settlementCamera = GameObject::FindWithTag("SettlementCamera");
  if (!collectModel) collectModel = GameObject::Find("CollectModel");
  if (!carObj) carObj = GameObject::Find("CarObj");
  if (!transform()->Find("SetActive")) return;  // a bare panel (tests of the car's place) has no screen

  carToggleGroup = Part<ui::ToggleGroup>("SetActive/PageToggle");
  normalCar = Part<ui::Toggle>("SetActive/TopButton/Normal");
  classicCar = Part<ui::Toggle>("SetActive/TopButton/Classic");
  ultimateCar = Part<ui::Toggle>("SetActive/TopButton/Ultimate");
  VIPCar = Part<ui::Toggle>("SetActive/TopButton/VIP");
  normal_Text = Part<ui::Text>("SetActive/TopButton/Normal/Text");
  classic_Text = Part<ui::Text>("SetActive/TopButton/Classic/Text");
  ultimate_Text = Part<ui::Text>("SetActive/TopButton/Ultimate/Text");
  previousCarBtn = ListenButton("SetActive/PreviousButton", [this] { OnPreviousCarBtnClick(); });
  nextCarBtn = ListenButton("SetActive/NextButton", [this] { OnNextCarBtnClick(); });
  closeBtn = ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
  selectUIObj = PartObject("SetActive/SelectUI");
  selectBtn = ListenButton("SetActive/SelectUI/SelectButton", [this] { OnSelectBtnClick(); });
  selectBtnObj = PartObject("SetActive/SelectUI/SelectButton");
  colorBtn = ListenButton("SetActive/SelectUI/ColorBoard/ColorButton", [this] { OnColorBtnClick(); });
  color1_Toggle = Part<ui::Toggle>("SetActive/SelectUI/ColorBoard/Color1");
  color2_Toggle = Part<ui::Toggle>("SetActive/SelectUI/ColorBoard/Color2");
  color3_Toggle = Part<ui::Toggle>("SetActive/SelectUI/ColorBoard/Color3");
  color4_Toggle = Part<ui::Toggle>("SetActive/SelectUI/ColorBoard/Color4");
  selectImageObj = PartObject("SetActive/SelectImage");
  whileImg_Obj = PartObject("SetActive/WhileImage");
  unSelectUIObj = PartObject("SetActive/UnSelectUI");
  unlockByDiamondBtn =
      ListenButton("SetActive/UnSelectUI/UnlockByDiamondButton", [this] { OnUnlockByDiamondBtnClick(); });
  unlockByDiamond_DiamondText = Part<ui::Text>("SetActive/UnSelectUI/UnlockByDiamondButton/Text");
  unlockByShareBtn = ListenButton("SetActive/UnSelectUI/UnlockByShareButton", [this] { OnUnlockByShareBtnClick(); });
  unlockByWatchAdvBtn =
      ListenButton("SetActive/UnSelectUI/UnlockByWatchAdvButton", [this] { OnUnlockByWatchAdvBtnClick(); });
  unlockByWatchAdvText = Part<ui::Text>("SetActive/UnSelectUI/UnlockByWatchAdvButton/NumText");
  unlockByDailySign = PartObject("SetActive/UnSelectUI/UnlockByDailySign");
  watchAdvAddDiamondBtn =
      ListenButton("SetActive/UnSelectUI/WatchAdvAddDiamondButton", [this] { OnWatchAdvAddDiamondBtnClick(); });
  noADSBtn = PartObject("SetActive/UnSelectUI/NoADSButton");
  levelUpMoreDiamondBtn = PartObject("SetActive/UnSelectUI/LevelUpMoreDiamondButton");
  GiftMoreDiamondBtn = PartObject("SetActive/UnSelectUI/GiftMoreDiamondButton");
  startForFreeBtn = PartObject("SetActive/UnSelectUI/StartForFreeButton");

  // Toggles answer every change, on or off; the new value does not matter.
  const std::pair<Ref<ui::Toggle>*, std::function<void()>> tabs[] = {
      {&normalCar, [this] { OnNormalCarToggleValueChange(); }},
      {&classicCar, [this] { OnClassicCarToggleValueChange(); }},
      {&ultimateCar, [this] { OnUltimateCarToggleValueChange(); }},
      {&VIPCar, [this] { OnVIPCarToggleValueChange(); }},
  };
  // A copy per tab: clang 14 cannot capture a structured binding.
  for (const auto& tab : tabs)
    if (ui::Toggle* t = tab.first->Get()) t->onValueChanged.AddListener([handler = tab.second](bool) { handler(); });
  // Array position i becomes id i + 1, since colour ids start at 1: the third toggle sends 3.
  Ref<ui::Toggle>* colours[] = {&color1_Toggle, &color2_Toggle, &color3_Toggle, &color4_Toggle};
  for (int i = 0; i < 4; ++i)
    if (ui::Toggle* t = colours[i]->Get()) t->onValueChanged.AddListener([this, i](bool) { OnColorToggleValueChange(i + 1); });
}

void CollectPanel::Start() {
  FindParts();
  // With a full screen, the closing path below does the first spawn of the driven car. A bare
  // panel has nothing to close and spawns it directly.
  if (Content()) {
    SetChildActive(colorBtn.Get(), 0, false);
    OnSetCollectPanelActive(false);  // places the driven car, before the game's first frame
    // Rearms the mute in OnNormalCarToggleValueChange, so its next call plays no button sound.
    isLanchGame = false;
    return;
  }
  SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
}

// Closing does more than hide: it respawns the picked car, so new paint reaches the driven model,
// and it saves the catalogue, which the colour handlers do not do themselves.
void CollectPanel::OnSetCollectPanelActive(bool active) {
  // The showroom may come into the scene after the screens.
  if (!collectCamera) collectCamera = FindCollectCamera();
  if (!collectModel) collectModel = GameObject::Find("CollectModel");
  if (active) {
    SetActive(collectCamera, true);
    FoldShow();
    panelIsActive = true;
    // If class 1 was already on show, the row and the player's place in it are kept; otherwise the
    // row is rebuilt at car 0. The tab switched on below may ask for class 1 again, and that
    // request then changes nothing in the row.
    DoSpawnCar(1);
    if (ui::Toggle* t = normalCar.Get()) t->SetIsOn(true);
    SetActive(whileImg_Obj, false);
    SetMarkers(false);
    if (AnalyticsReady()) QIVAnalytics::Click("00004 UI Collect Show", QIVAnalytics::AnalyticsType::logEvent);
  } else {
    SetActive(collectCamera, false);
    // Folding is for content that is showing now; if it is not, ShowNow(false) is used without the
    // fold.
    if (IsContentActive())
      FoldClose();
    else if (Content())
      ShowNow(false);
    // Update returns early from here on, so the camera and buttons stay where they were until the
    // next opening.
    panelIsActive = false;
    SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
    SaveCatalogue();
  }
}

void CollectPanel::OnCloseBtnClick() {
  Sound(SoundName::normal_Btn);
  OnSetCollectPanelActive(false);
  if (StartPanel* s = StartPanel::Instance()) s->OnSetStartPanelActive(true);
}

void CollectPanel::OnNormalCarToggleValueChange() {
  DoSpawnCar(1);
  OnChnangeTopButtonTestColor(1);
  // The first change after start-up comes from the screen itself, not from a finger.
  if (isLanchGame)
    Sound(SoundName::normal_Btn);
  else
    isLanchGame = true;
}

void CollectPanel::OnClassicCarToggleValueChange() {
  Sound(SoundName::normal_Btn);
  DoSpawnCar(2);
  OnChnangeTopButtonTestColor(2);
}

void CollectPanel::OnUltimateCarToggleValueChange() {
  Sound(SoundName::normal_Btn);
  DoSpawnCar(3);
  OnChnangeTopButtonTestColor(3);
}

void CollectPanel::OnVIPCarToggleValueChange() {
  Sound(SoundName::normal_Btn);
  DoSpawnCar(4);
  OnChnangeTopButtonTestColor(4);
}

// The chosen caption gets the open colour and the others the closed one. VIP has no caption in
// this list, so i = 4 puts all three in the closed colour.
void CollectPanel::OnChnangeTopButtonTestColor(int i) {
  if (i < 1 || i > 4) return;
  ui::Text* captions[] = {normal_Text.Get(), classic_Text.Get(), ultimate_Text.Get()};
  for (int c = 0; c < 3; ++c)
    if (captions[c]) captions[c]->color = (c + 1 == i) ? topBtnOpen_color : topBtnClose_color;
}

CarType CollectPanel::GetCarType() const {
  // The range check comes before the cast, so no CarType value outside the four classes can leave
  // this method; the fallback is None.
  if (curCarTypeNum >= 1 && curCarTypeNum <= 4) return static_cast<CarType>(curCarTypeNum);
  Debug::Log("错误！！！错误的车辆类型");
  Debug::Log("错误！！！当前获取的车辆类型错误");
  return CarType::None;
}

// Turns the class and index pair into its record. Null for an unknown class or an index beyond the
// list, such as index 0 in an empty class. The record stays owned by Global's list, so callers
// edit the shared data and must not delete it.
CarData* CollectPanel::DisplayedCar() const {
  const auto* list = CarClassList(curCarTypeNum);
  if (!list || curCarNum < 0 || curCarNum >= static_cast<int>(list->size())) return nullptr;
  return (*list)[curCarNum].get();
}

std::vector<Ref<GameObject>>* CollectPanel::DisplayedObjList() {
  switch (curCarTypeNum) {
    case 1: return &car1ObjList;
    case 2: return &car2ObjList;
    case 3: return &car3ObjList;
    case 4: return &carVIPObjList;
    default: return nullptr;
  }
}

// Copies the displayed record into flags, texts and offers. The flags IsGet, isShowSelectBtn and
// isSelectBtnClick move nothing here; Update reads them and places the buttons.
void CollectPanel::ShowCarState() {
  CarData* car = DisplayedCar();
  if (!car) return;
  if (car->IsGet() == 1) {
    IsGet = true;
    isShowSelectBtn = true;
  } else {
    IsGet = false;
  }
  if (Transform* n = transform()->Find("SetActive/CarName"))
    if (auto* t = n->gameObject()->GetComponent<ui::Text>()) t->text = car->CarName();
  const UnlockType type = car->UnlockType();
  // A car has one unlock type, so at most one of these four offers is visible at a time.
  SetActive(unlockByDiamondBtn, type == UnlockType::diamond);
  SetActive(unlockByShareBtn, type == UnlockType::share);
  SetActive(unlockByWatchAdvBtn, type == UnlockType::adv);
  SetActive(unlockByDailySign, type == UnlockType::dailySign);
  if (type == UnlockType::diamond) {
    // UnlockCost has two meanings: the price in diamonds for a diamond car, and the count still to
    // go for an adv car, shown further down.
    if (ui::Text* t = unlockByDiamond_DiamondText.Get()) t->text = std::to_string(car->UnlockCost());
  } else {
    SetActive(watchAdvAddDiamondBtn, false);
  }
  if (type == UnlockType::adv)
    if (ui::Text* t = unlockByWatchAdvText.Get()) t->text = std::to_string(car->UnlockCost());
  // These four are hidden whatever the unlock type is.
  for (const Ref<GameObject>* o : {&noADSBtn, &levelUpMoreDiamondBtn, &GiftMoreDiamondBtn, &startForFreeBtn})
    SetActive(*o, false);
  // The "rmb" offer cannot be taken in this game: the unlock area says so instead of offering
  // nothing at all.
  if (GameObject* u = unSelectUIObj.Get())
    if (Transform* n = u->transform()->Find("Unavailable")) n->gameObject()->SetActive(type == UnlockType::rmb);

  // Both numbers must match, because an index such as 2 can exist in more than one class. On a
  // match the picked car shows its mark and loses the Select button, overriding the value set
  // above for an owned car.
  if (curCarTypeNum == PlayerPrefs::GetInt(PrefsTags::curSelectCarType) &&
      curCarNum == PlayerPrefs::GetInt(PrefsTags::curSelectCar)) {
    isSelectBtnClick = true;
    isShowSelectBtn = false;
  } else {
    isSelectBtnClick = false;
  }
}

// Changes the record in memory only; each caller saves the catalogue afterwards. Setting IsGet
// makes Update bring the select area in and shrink the unlock area to nothing.
void CollectPanel::Unlocked(CarData& car) {
  car.SetIsGet(1);
  IsGet = true;
  isShowSelectBtn = true;
}

void CollectPanel::SendBuyCar(const CarData& car) const {
  if (!AnalyticsReady()) return;
  const std::string cls = CarTypeName(car.CarType()).value_or("");
  QIVAnalytics::ClickRecordString("00020 BtnClick BuyCar", "购买车辆的类别：" + cls + "购买车辆的编号：" + car.CarName(),
                                  QIVAnalytics::AnalyticsType::logEvent);
}

void CollectPanel::OnUnlockByDiamondBtnClick() {
  // Read once, so the test and the later subtraction work from the same balance.
  const int balance = PlayerPrefs::GetInt(PrefsTags::diamond);
  CarData* car = curCarTypeNum >= 1 && curCarTypeNum <= 4 ? DisplayedCar() : nullptr;
  if (!car) {
    Debug::Log(kWrongClass);
    return;
  }
  // An equal balance is enough: 300 diamonds buy a car that costs 300 and leave 0. A smaller one
  // ends here with just the button sound, and nothing is stored.
  if (balance < car->UnlockCost()) {
    Sound(SoundName::normal_Btn);
    return;
  }
  if (curCarTypeNum == 1) Sound(SoundName::unlock_btn);
  // The car is marked and saved before the diamonds are taken, so a game that ends between the two
  // steps does not cost diamonds for a car that was not kept.
  Unlocked(*car);
  SaveCatalogue();
  PlayerPrefs::SetInt(PrefsTags::diamond, balance - car->UnlockCost());
  // The new balance is already stored, so a missing DiamondPanel costs only the refresh of its
  // text.
  if (DiamondPanel* d = DiamondPanel::Instance()) d->ChangeDiamondText();
  Sound(SoundName::car_Light);
  SendBuyCar(*car);
}

void CollectPanel::OnUnlockByWatchAdvBtnClick() {
  Debug::Log("看广告解锁！");
  CarData* car = curCarTypeNum >= 1 && curCarTypeNum <= 4 ? DisplayedCar() : nullptr;
  if (!car) {
    Debug::Log(kWrongClass);
    return;
  }
  // The count left is kept in the record and saved on each press, so progress outlasts the
  // session. A car that starts at 3 goes to 2, then 1, and the third press reaches 0 and unlocks
  // it.
  car->SetUnlockCost(car->UnlockCost() - 1);
  SaveCatalogue();
  if (car->UnlockCost() > 0) {
    Sound(SoundName::normal_Btn);
    if (ui::Text* t = unlockByWatchAdvText.Get()) t->text = std::to_string(car->UnlockCost());
  }
  if (car->UnlockCost() != 0) return;
  Unlocked(*car);
  SaveCatalogue();
  Sound(SoundName::car_Light);
}

void CollectPanel::OnUnlockByShareBtnClick() {
  Debug::Log("分享按钮点击");
  Sound(SoundName::car_Light);
  CarData* car = curCarTypeNum >= 1 && curCarTypeNum <= 4 ? DisplayedCar() : nullptr;
  if (!car) {
    Debug::Log(kWrongClass);
    return;
  }
  // The press alone unlocks; the share itself (a screenshot of the showroom handed to the phone)
  // may fail or be cancelled without taking the car back.
  const std::string path = Application::persistentDataPath() + "/tmp.png";
  // The path is captured by value because the callback may run after this method has returned. It
  // uses no member of the panel, so it does not depend on the panel still being there.
  CaptureScreenTo(path, [path](bool ok) {
    if (!ok) return;
    DeviceServices::Get().ShareImage(path, "", "Share");
    DeviceServices::Get().Toast("Screenshot shared", 0);
  });
  Unlocked(*car);
  static const char* const lines[] = {"分享解锁1", "分享解锁2", "分享解锁3", "分享解锁VIP"};
  // A displayed car was found only for classes 1 to 4, which keeps this index within 0 to 3.
  Debug::Log(lines[curCarTypeNum - 1]);
  SaveCatalogue();
  SendBuyCar(*car);
}

void CollectPanel::OnWatchAdvAddDiamondBtnClick() {
  Debug::Log("加钻石");
  Sound(SoundName::clam_Btn);
  // Stored before the panel is refreshed, and added even when there is no DiamondPanel: 250
  // becomes 350 either way.
  PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + 100);
  if (DiamondPanel* d = DiamondPanel::Instance()) {
    d->ChangeDiamondText();
    d->OnUIDiamondEffectShow();
  }
}

void CollectPanel::OnSelectBtnClick() {
  Sound(SoundName::normal_Btn);
  Debug::Log("你选择了这辆车");
  isSelectBtnClick = true;
  isShowSelectBtn = false;
  PlayerPrefs::SetInt(PrefsTags::curSelectCar, curCarNum);
  PlayerPrefs::SetInt(PrefsTags::curSelectCarType, curCarTypeNum);
  // Must follow the two writes above: SpawnSelectCar takes the car from PlayerPrefs, not from the
  // members, and would otherwise rebuild the former pick.
  SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
}

void CollectPanel::OnGetDailySignCarAndShowIt() {
  // Opened first, because opening may switch to class 1 and car 0; the award's class and index are
  // set afterwards and so win.
  OnSetCollectPanelActive(true);
  Global* g = Global::Instance();
  std::shared_ptr<CarData> award;
  for (const auto& car : g->CarCollectDataList)
    if (car && car->UnlockType() == UnlockType::dailySign && car->IsGet() != 1) {
      award = car;
      break;
    }
  // With every daily-sign car already owned, the showroom simply stays open on the car it shows.
  if (!award) return;
  award->SetIsGet(1);
  // Kept at once, like every other unlock: a game ended while the screen is open keeps it.
  SaveCatalogue();
  const int cls = static_cast<int>(award->CarType());
  // A list that is not null also proves that cls is 1 to 4, which the index into the tabs relies
  // on.
  if (const auto* list = CarClassList(cls)) {
    // Comes before curCarNum is set, since a change of class resets that index to 0.
    // PreviousAndNextMethod at the end then brings the dot, the camera target and the texts to the
    // award.
    DoSpawnCar(cls);
    OnChnangeTopButtonTestColor(cls);
    // The tab of the award's class is the one shown (without re-running the tab handlers).
    ui::Toggle* tabs[] = {normalCar.Get(), classicCar.Get(), ultimateCar.Get(), VIPCar.Get()};
    if (tabs[cls - 1]) tabs[cls - 1]->SetIsOnWithoutNotify(true);
    for (int i = 0; i < static_cast<int>(list->size()); ++i)
      if ((*list)[i] && (*list)[i]->UnlockType() == UnlockType::dailySign) {
        (*list)[i]->SetIsGet(1);
        curCarNum = i;
        break;
      }
  }
  PreviousAndNextMethod();
}

// ---- the showroom ----

void CollectPanel::DoSpawnCar(int btnNum) {
  Sound(SoundName::car_Light);
  // The tab handlers call this on every change. Without this return, a repeated request for the
  // same class would tear the row down and send the player back to car 0.
  if (btnNum == curCarTypeNum) return;
  curCarTypeNum = btnNum;
  curCollectCameraPos_x = 0.0f;
  curCarNum = 0;
  const auto* list = CarClassList(btnNum);
  if (!list) {
    Debug::Log("错误！！！该信息不可能会debug出来，赶紧查原因");
    return;
  }
  // Removes the models of all four classes, so the row holds one class at a time.
  CarObjDestory();
  curCarCount = static_cast<int>(list->size());
  if (list->empty()) {
    static const char* const lines[] = {"错误！！！Car1CollectDataList为空", "错误！！！Car2CollectDataList为空",
                                        "错误！！！Car3CollectDataList为空", "错误！！！CarVIPCollectDataList为空"};
    // The list was found, so btnNum is 1 to 4 and the index 0 to 3.
    Debug::Log(lines[btnNum - 1]);
    return;
  }
  DoSapwnCarToggle(curCarCount);
  // Covers the same classes as CarClassList, so it cannot be null once the list was found.
  auto* objs = DisplayedObjList();
  Transform* parent = collectModel ? collectModel->transform() : nullptr;
  for (int i = 0; i < curCarCount; ++i) {
    const CarData& data = *(*list)[i];
    // Every car keeps its own place in the row, so a missing model leaves a gap instead of
    // moving the later cars (and their records) into the wrong places.
    const Vector3 place = firstCarPos + Vector3(distanceBetweenCar * static_cast<float>(i), 0.0f, 0.0f);
    GameObject* car = ResMgr::Instance()->LoadModel(std::string(CarClassFolder(btnNum)) + data.CarName());
    if (!car) {
      Debug::Log(i == 0 ? "错误！！！生成的车为空" : "错误！！！生成的车为空: " + data.CarName());
      // The empty slot keeps model i beside record i; OnChangeCarColorMethod uses one index for
      // both.
      objs->emplace_back();
    } else {
      Transform* t = car->transform();
      // Parented first, because the place, turn and scale set below are relative to the parent.
      t->SetParent(parent, false);
      t->SetLocalPosition(place);
      PaintId(car, data.ColorId());
      t->SetLocalEulerAngles(spawnCarRotation);
      t->SetLocalScale(collectCarScale);
      // Child 1 holds the effects, whose particle systems SpawnSelectCar stops on the driven car.
      // In the row they are hidden altogether.
      if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(false);
      objs->emplace_back(car);
    }
    nextCarPos = place + Vector3(distanceBetweenCar, 0.0f, 0.0f);
    // curCarNum is still 0, so this describes the first car. It reads only the record and
    // therefore works when the model is missing.
    if (i == 0) ShowCarState();
  }
}

void CollectPanel::DoSapwnCarToggle(int toggleNum) {
  carToggleList.clear();
  ui::ToggleGroup* group = carToggleGroup.Get();
  if (!group) return;
  Transform* gt = group->transform();
  // Runs from the last child to the first, so a removal never shifts one still to be visited.
  // Removing at once keeps the old dots out of the group before the new ones join.
  for (int i = gt->childCount() - 1; i >= 0; --i) DestroyImmediate(gt->GetChild(i)->gameObject());
  for (int i = 0; i < toggleNum; ++i) {
    GameObject* dot = ResMgr::Instance()->LoadModel("UI/Page");
    if (!dot) continue;
    dot->transform()->SetParent(gt, false);
    auto* t = dot->GetComponent<ui::Toggle>();
    if (!t) continue;
    // Stepping through the cars only ever switches a dot on; clearing the former one is left to
    // the group.
    t->SetGroup(group);
    if (dot->transform()->childCount() > 0)
      t->graphic = dot->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    // With a spacing of 56, three dots stand at -56, 0 and 56, and four at -84, -28, 28 and 84.
    dot->transform()->SetLocalScale(Vector3(1.0f));
    // The dots stand in a centred row.
    dot->transform()->SetLocalPosition(Vector3((static_cast<float>(i) - (toggleNum - 1) * 0.5f) * 56.0f, 0.0f, 0.0f));
    carToggleList.emplace_back(t);
  }
  if (!carToggleList.empty() && carToggleList[0]) carToggleList[0]->SetIsOn(true);
}

// Slots left empty by a missing model are skipped. The lists are cleared as well, so that the next
// row starts again at index 0.
void CollectPanel::CarObjDestory() {
  for (auto* list : {&car1ObjList, &car2ObjList, &car3ObjList, &carVIPObjList}) {
    for (auto& car : *list)
      if (GameObject* g = car.Get()) DestroyImmediate(g);
    list->clear();
  }
}

// Child 0 of each arrow button is its marker. Both are lit while the colour board is open, and
// StepCar lights a single one at an end of the row.
void CollectPanel::SetMarkers(bool shown) {
  SetChildActive(previousCarBtn.Get(), 0, shown);
  SetChildActive(nextCarBtn.Get(), 0, shown);
}

void CollectPanel::OnPreviousCarBtnClick() {
  Debug::Log("看前一辆车");
  StepCar(-1);
}

void CollectPanel::OnNextCarBtnClick() {
  Debug::Log("看下一辆车");
  StepCar(1);
}

// Expects a step of -1 or 1. In a row of five, Next moves on from 0 to 3, while at 4 it only
// lights its marker, so curCarNum stays inside the row.
void CollectPanel::StepCar(int step) {
  Sound(SoundName::PreOrNext_Btn);
  ui::Button* button = step < 0 ? previousCarBtn.Get() : nextCarBtn.Get();
  // At the end of the row the button's marker says so and nothing moves.
  if (curCarNum == (step < 0 ? 0 : curCarCount - 1)) {
    SetChildActive(button, 0, true);
    return;
  }
  // Changed before PreviousAndNextMethod, which derives the dot, the camera target and the texts
  // from it.
  curCarNum += step;
  // Moving to another car closes the colour board: Update sends the swatches back to the centre,
  // and the button's two pictures are swapped to match.
  isColorBtnClick = false;
  SetChildActive(colorBtn.Get(), 0, false);
  SetChildActive(colorBtn.Get(), 1, true);
  SetMarkers(false);
  PreviousAndNextMethod();
}

void CollectPanel::PreviousAndNextMethod() {
  if (curCarNum >= 0 && curCarNum < static_cast<int>(carToggleList.size()) && carToggleList[curCarNum])
    carToggleList[curCarNum]->SetIsOn(true);
  // Sets only the camera's target; Update does the travelling. With a first car at x = 2 and a
  // spacing of 5, index 3 gives 2 + 5 * 3 = 17. An index outside the row leaves the target as it
  // was.
  if (auto* objs = DisplayedObjList())
    if (curCarNum >= 0 && curCarNum < static_cast<int>(objs->size()))
      curCollectCameraPos_x = firstCarPos.x + distanceBetweenCar * static_cast<float>(curCarNum);
  ShowCarState();
}

// Opens or closes the colour board in turn. Child 0 of the button is shown while the board is open
// and child 1 while it is closed; the swatches themselves are moved by Update from
// isColorBtnClick.
void CollectPanel::OnColorBtnClick() {
  Sound(SoundName::normal_Btn);
  if (!isColorBtnClick) {
    isColorBtnClick = true;
    SetChildActive(colorBtn.Get(), 0, true);
    SetChildActive(colorBtn.Get(), 1, false);
    isShowSelectBtn = false;
    SetActive(whileImg_Obj, true);
    SetMarkers(true);
  } else {
    isColorBtnClick = false;
    SetChildActive(colorBtn.Get(), 0, false);
    SetChildActive(colorBtn.Get(), 1, true);
    SetActive(whileImg_Obj, false);
    SetMarkers(false);
    if (curCarTypeNum >= 1 && curCarTypeNum <= 4)
      isShowSelectBtn = curCarNum != PlayerPrefs::GetInt(PrefsTags::curSelectCar);
  }
}

void CollectPanel::OnColorToggleValueChange(int id) {
  Sound(SoundName::car_Light);
  const auto colour = CarColour(id);
  // Tested against both 1 to 4 and the loaded palette, so an id without a colour is never written
  // into a record.
  if (id < 1 || id > 4 || !colour) {
    Debug::Log("错误！！！错误的颜色按钮id");
    return;
  }
  OnChangeCarColorMethod(*colour, id);
}

void CollectPanel::OnChangeCarColorMethod(const Color& TargetColor, int id) {
  // The record takes the id even if the model is missing, so the next spawn of this car uses the
  // new paint. It is not saved here but with the next SaveCatalogue, at the latest when the screen
  // closes.
  if (CarData* car = DisplayedCar()) car->SetColorId(id);
  if (auto* objs = DisplayedObjList())
    if (curCarNum >= 0 && curCarNum < static_cast<int>(objs->size())) Paint((*objs)[curCarNum].Get(), TargetColor);
}

void CollectPanel::Update() {
  if (!panelIsActive) return;
  // The share of the remaining way covered in this frame: at 60 frames a second it is 3 / 60 =
  // 0.05. Moves therefore start fast and slow down near the target.
  const float k = 3.0f * Time::deltaTime;
  if (GameObject* cam = collectCamera.Get()) {
    Vector3 p = cam->transform()->localPosition();
    // A glide comes ever closer without quite arriving, so within 0.01 the camera is left at rest
    // instead of being moved every frame.
    if (std::fabs(p.x - curCollectCameraPos_x) > 0.01f) {
      p.x = Glide(p.x, curCollectCameraPos_x, k);
      cam->transform()->SetLocalPosition(p);
    }
  }
  // An owned car brings the select area in to x = 0, any other sends it out to 700. Coming in from
  // 700 with k = 0.05, the first step reaches 665.
  if (GameObject* s = selectUIObj.Get())
    if (auto* r = s->GetComponent<ui::RectTransform>())
      r->anchoredPosition = Vector2(Glide(r->anchoredPosition.x, IsGet ? 0.0f : 700.0f, k), 0.0f);
  // Unlike the parts around it, the unlock area does not glide: it switches between full size and
  // nothing in one frame.
  if (GameObject* u = unSelectUIObj.Get()) u->transform()->SetLocalScale(Vector3(IsGet ? 0.0f : 1.0f));
  // Places of the swatches while the board is open, in the order of the colour ids 1 to 4. When it
  // is closed, all four are drawn back to the centre.
  static const Vector2 open[] = {{-165, 94}, {-165, -94}, {165, 94}, {165, -94}};
  ui::Toggle* colours[] = {color1_Toggle.Get(), color2_Toggle.Get(), color3_Toggle.Get(), color4_Toggle.Get()};
  for (int i = 0; i < 4; ++i) {
    if (!colours[i]) continue;
    Transform* t = colours[i]->transform();
    const Vector2 target = isColorBtnClick ? open[i] : Vector2(0.0f);
    const Vector3 p = t->localPosition();
    t->SetLocalPosition(Vector3(Glide(p.x, target.x, k), Glide(p.y, target.y, k), 0.0f));
  }
  // The mark of the picked car and the Select button below share x = 900 as the place where they
  // wait while unused. The mark is held at y = 499, whereas the button keeps its own y.
  if (GameObject* b = selectImageObj.Get()) {
    const Vector3 p = b->transform()->localPosition();
    b->transform()->SetLocalPosition(Vector3(Glide(p.x, isSelectBtnClick ? 335.0f : 900.0f, k), 499.0f, 0.0f));
  }
  if (GameObject* b = selectBtnObj.Get()) {
    const Vector3 p = b->transform()->localPosition();
    b->transform()->SetLocalPosition(Vector3(Glide(p.x, isShowSelectBtn ? 393.0f : 900.0f, k), p.y, 0.0f));
  }
}

void CollectPanel::SpawnSelectCar(Global::SpawnSelectCarPlace place) {
  using Place = Global::SpawnSelectCarPlace;
  GameObject* carPlace = carObj.Get();
  // The looked-up object is used for this call alone; the member is not updated.
  if (!carPlace) carPlace = GameObject::Find("CarObj");
  GameObject* cam = settlementCamera.Get();
  if (!cam) cam = GameObject::FindWithTag("SettlementCamera");
  if (place == Place::CarObj && carPlace) {
    Transform* t = carPlace->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
      GameObject* c = t->GetChild(i)->gameObject();
      // Only children with "(Clone)" in their name go, so fixed objects under CarObj survive. The
      // loop runs backwards because each removal shifts the children behind it.
      if (c->name.find("(Clone)") != std::string::npos) DestroyImmediate(c);
    }
  } else if (place == Place::SettlementCamera && cam) {
    Transform* t = cam->transform();
    // No name test here: every child of the settlement camera is removed, so nothing permanent may
    // be parented to it.
    for (int i = t->childCount() - 1; i >= 0; --i) DestroyImmediate(t->GetChild(i)->gameObject());
  }

  const int type = PlayerPrefs::GetInt(PrefsTags::curSelectCarType);
  const int index = PlayerPrefs::GetInt(PrefsTags::curSelectCar);
  const auto* list = CarClassList(type);
  GameObject* car = nullptr;
  int colorId = 0;
  if (list && index >= 0 && index < static_cast<int>(list->size())) {
    const CarData& data = *(*list)[index];
    colorId = data.ColorId();
    car = ResMgr::Instance()->LoadModel(std::string(CarClassFolder(type)) + data.CarName());
  }
  // An unknown class, an index beyond the list and a model that fails to load all end here. The
  // former car has been removed by then, so the place stays empty.
  if (!car) {
    Debug::Log("错误！！！选择生成的车不可能为空");
    return;
  }
  Transform* ct = car->transform();
  if (place == Place::CarObj) {
    ct->SetParent(carPlace ? carPlace->transform() : nullptr, false);
    ct->SetLocalPosition(Vector3(0.0f, 0.0f, -0.09f));
    ct->SetLocalScale(Vector3(0.8f));
    // The former driven model was destroyed above, so the shared pointers to the car and its
    // wheels are set anew on this path. The settlement copy never touches them.
    Global::Instance()->CurCarObj = car;
    if (ct->childCount() > 1) {
      Transform* fx = ct->GetChild(1);
      // Stops up to four effects under child 1, so that the car does not begin with them running.
      // Fewer children, or children without a particle system, are fine.
      for (int i = 0; i < 4 && i < fx->childCount(); ++i)
        if (auto* p = fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()) p->Stop();
    }
    GameObject* wheels = ct->childCount() > 2 ? ct->GetChild(2)->gameObject() : nullptr;
    // Child 2 counts as the wheels only if it carries the tag. Otherwise the pointer is cleared,
    // so it cannot go on naming the wheels of the car just destroyed.
    Global::Instance()->Chelun = (wheels && wheels->CompareTag(ObjTags::chelun)) ? wheels : nullptr;
  } else {
    ct->SetParent(cam ? cam->transform() : nullptr, false);
    ct->SetLocalPosition(settlementCarPos);
    ct->SetLocalScale(settlementCarScale);
    ct->SetLocalEulerAngles(settlementCarRot);
    // This car is only looked at, so its effects are hidden as a whole rather than stopped one by
    // one.
    if (ct->childCount() > 1) ct->GetChild(1)->gameObject()->SetActive(false);
  }
  // Ids start at 1, so 0 or less is logged and the model keeps its own colour. An id above the
  // palette passes this test but is dropped inside PaintId.
  if (colorId > 0)
    PaintId(car, colorId);
  else
    Debug::Log("错误！！！错误的颜色id:" + std::to_string(colorId));
}
