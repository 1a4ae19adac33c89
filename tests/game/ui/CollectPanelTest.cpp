// The car collection in the run world with its showroom: unlocking by each offer, the counts and
// choices that must survive closing the screen and restarting, the daily sign-in award, the row of
// a class and the colour board.
#include <fstream>

#include "ScreensWorld.hpp"
#include "collection/CollectPanel.hpp"
#include "data/CarData.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Toggle.hpp"
#include "nlohmann/json.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Drives the car collection through its own buttons and checks the result in four places: the
// panel, the models in the showroom, PlayerPrefs and the saved CarCollectJson.json. SetUp lets the
// base class build the world and then adds the showroom objects to it. Restart copies the save
// text and three preferences into members, tears the world down and sets it up again, and
// BeforeLoad puts them back. Play lets the screen's animations run between taps, and checks made
// without it expect the change at once.
class CollectPanelTest : public ScreensWorld {
 protected:
  void BeforeLoad() override {
    // On a first launch carriedSave is empty and no file is written, so the game starts as a fresh
    // install. After Restart the file has to be in place before the game loads its catalogue.
    if (!carriedSave.empty()) std::ofstream(dataDir / "CarCollectJson.json") << carriedSave;
    for (const auto& [k, v] : carriedPrefs) PlayerPrefs::SetInt(k, v);
  }
  void SetUp() override {
    ScreensWorld::SetUp();
    // The showroom's place in the scene.
    GameObject* room = GameObject::Create("CollectRoom");
    GameObject* cam = GameObject::Create("CollectCamera");
    cam->tag = "CollectCamera";
    cam->transform()->SetParent(room->transform(), false);
    // Starts switched off, so a test that finds it active knows that opening the panel did it.
    cam->SetActive(false);
    GameObject::Create("CollectModel")->transform()->SetParent(room->transform(), false);
    GameObject::Create("SettlementCamera")->tag = "SettlementCamera";
  }
  // A launch on the same data folder: what the game saved and the preferences carried over.
  void Restart() {
    // Read before TearDown, while the world and its data folder are still there.
    carriedSave = SavedText();
    carriedPrefs.clear();
    // Just these three keys are carried. Whatever else survives a restart, such as paint or
    // presses left, must therefore come from the save file.
    for (const char* k : {"curSelectCar", "curSelectCarType", "diamond"}) carriedPrefs[k] = PlayerPrefs::GetInt(k);
    TearDown();
    SetUp();
  }
  std::string SavedText() const {
    std::ifstream in(dataDir / "CarCollectJson.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The saved record of a car by name (null when the save or the car is missing).
  nlohmann::json Saved(const std::string& name) const {
    // The last argument turns exceptions off: a missing or broken save gives a discarded value,
    // which is no array, and the function falls through to null.
    auto j = nlohmann::json::parse(SavedText(), nullptr, false);
    if (j.is_array())
      for (const auto& c : j)
        if (c.value("carName", "") == name) return c;
    return nullptr;
  }
  static CollectPanel* panel() { return CollectPanel::Instance(); }
  static void Open() {
    panel()->OnSetCollectPanelActive(true);
    Play(0.5);
  }
  static void ShowClass(const char* tab) {
    Tap(Part(panel(), (std::string("SetActive/TopButton/") + tab).c_str()));
    Play(0.2);
  }
  static void Next(int times) {
    // The taps follow each other with no time between them, so the panel must count presses even
    // while an earlier move is still running.
    for (int i = 0; i < times; ++i) Tap(Part(panel(), "SetActive/NextButton"));
    Play(0.6);
  }
  static bool Shown(const char* path) {
    GameObject* o = Part(panel(), path);
    // Looks at the whole parent chain, but not at scale: a control shrunk to zero still counts as
    // shown here.
    return o && o->activeInHierarchy();
  }
  static int RowSize() { return GameObject::Find("CollectModel")->transform()->childCount(); }
  static glm::vec4 BodyColour(GameObject* car) {
    // Child 0 of a car carries the painted body; child 1 holds its effects.
    return car->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->material()->GetColor();
  }
  static glm::vec4 Palette(int k) {
    // k is the number in the button's name and starts at 1, so Color3 reads entry 2. Alpha is
    // fixed at 1 because only r, g and b are taken from the list.
    const ColorData& c = Global::Instance()->CarColorList[k - 1];
    return {c.r, c.g, c.b, 1.0f};
  }
  std::string carriedSave;
  std::map<std::string, int> carriedPrefs;
};

TEST_F(CollectPanelTest, HomeScreenButtonOpensTheShowroomOnTheFirstClassAndBackReturnsHome) {
  Tap(Part(StartPanel::Instance(), "SetActive/BottomButton/CollectButton"));
  Play(0.5);
  ASSERT_TRUE(panel()->panelIsActive);
  EXPECT_TRUE(Part(panel(), "SetActive")->activeSelf());
  ASSERT_TRUE(panel()->collectCamera);
  EXPECT_TRUE(panel()->collectCamera->activeSelf());
  EXPECT_EQ(panel()->curCarTypeNum, 1);
  EXPECT_EQ(RowSize(), 5);
  EXPECT_EQ(panel()->carToggleList.size(), 5u);
  EXPECT_TRUE(panel()->IsGet);  // the first Normal car is owned and selected on a fresh install
  EXPECT_TRUE(panel()->isSelectBtnClick);
  Tap(Part(panel(), "SetActive/CloseButton"));
  Play(0.5);
  EXPECT_FALSE(panel()->panelIsActive);
  // Closing has to switch the showroom camera off again, not just hide the panel.
  EXPECT_FALSE(panel()->collectCamera.Get()->activeSelf());
  EXPECT_TRUE(Part(StartPanel::Instance(), "SetActive")->activeSelf());
  EXPECT_FALSE(Saved("Normal_01").is_null());  // closing saves the catalogue
}

TEST_F(CollectPanelTest, DiamondUnlockNeedsTheWholePrice) {
  struct Case {
    int balance;
    bool unlocks;
    int left;
  } cases[] = {{300, true, 0}, {299, false, 299}, {1000, true, 700}};
  // The price is 300: a balance of 300 ends at 0, 299 is one short and stays untouched, and 1000
  // leaves 700.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // The first case buys this car, so it is locked again before each pass; index 1 is Normal_02.
    Global::Instance()->Car1CollectDataList[1]->SetIsGet(0);
    PlayerPrefs::SetInt("diamond", c.balance);
    Open();
    // Going to another class and back shows the Normal row from its first car, so one step forward
    // lands on Normal_02 in each pass.
    ShowClass("Classic");
    ShowClass("Normal");
    Next(1);  // Normal_02, 300 diamonds
    ASSERT_EQ(panel()->DisplayedCar()->CarName(), "Normal_02");
    EXPECT_TRUE(Shown("SetActive/UnSelectUI/UnlockByDiamondButton"));
    EXPECT_EQ(TextOf(panel(), "SetActive/UnSelectUI/UnlockByDiamondButton/Text"), "300");
    Tap(Part(panel(), "SetActive/UnSelectUI/UnlockByDiamondButton"));
    Play(0.3);
    // The record and the panel's own IsGet flag are separate and have to agree after the press,
    // whether or not it bought the car.
    EXPECT_EQ(panel()->DisplayedCar()->IsGet() == 1, c.unlocks);
    EXPECT_EQ(panel()->IsGet, c.unlocks);
    EXPECT_EQ(PlayerPrefs::GetInt("diamond"), c.left);
    if (c.unlocks) {
      EXPECT_EQ(Saved("Normal_02")["isGet"], 1);  // saved at once
    }
    panel()->OnSetCollectPanelActive(false);
    Play(0.5);
  }
}

TEST_F(CollectPanelTest, AdvertPressesCountDownAcrossClosesAndLaunches) {
  Open();
  Next(2);  // Normal_03: three presses
  ASSERT_EQ(panel()->DisplayedCar()->CarName(), "Normal_03");
  EXPECT_EQ(TextOf(panel(), "SetActive/UnSelectUI/UnlockByWatchAdvButton/NumText"), "3");
  Tap(Part(panel(), "SetActive/UnSelectUI/UnlockByWatchAdvButton"));
  EXPECT_EQ(TextOf(panel(), "SetActive/UnSelectUI/UnlockByWatchAdvButton/NumText"), "2");
  // For advert cars unlockCost is the number of presses left, not a price. It is saved after each
  // press: 3 becomes 2 here, 1 after the restart, and 0 when the car unlocks.
  EXPECT_EQ(Saved("Normal_03")["unlockCost"], 2);
  panel()->OnSetCollectPanelActive(false);
  Play(0.5);
  Restart();
  // Checked before the panel opens, so the count must come from loading the save and not from
  // anything the screen does.
  EXPECT_EQ(Global::Instance()->Car1CollectDataList[2]->UnlockCost(), 2);
  Open();
  Next(2);
  EXPECT_EQ(TextOf(panel(), "SetActive/UnSelectUI/UnlockByWatchAdvButton/NumText"), "2");
  Tap(Part(panel(), "SetActive/UnSelectUI/UnlockByWatchAdvButton"));
  EXPECT_EQ(Saved("Normal_03")["unlockCost"], 1);
  EXPECT_FALSE(panel()->IsGet);
  Tap(Part(panel(), "SetActive/UnSelectUI/UnlockByWatchAdvButton"));
  EXPECT_TRUE(panel()->IsGet);
  EXPECT_EQ(Saved("Normal_03")["isGet"], 1);
  EXPECT_EQ(Saved("Normal_03")["unlockCost"], 0);
  Play(0.5);
  EXPECT_EQ(Part(panel(), "SetActive/UnSelectUI")->transform()->localScale(), Vector3(0.0f));  // offer gone
}

TEST_F(CollectPanelTest, ShareUnlocksOnThePressAloneAndTheSignInAwardOpensItsClass) {
  Open();
  Next(3);  // Normal_04: share
  ASSERT_TRUE(Shown("SetActive/UnSelectUI/UnlockByShareButton"));
  {
    // The capture lives only in this block, so the message has to come from this one press.
    LogCapture log;
    Tap(Part(panel(), "SetActive/UnSelectUI/UnlockByShareButton"));
    EXPECT_TRUE(log.Contains("分享解锁1"));
  }
  EXPECT_EQ(Saved("Normal_04")["isGet"], 1);

  panel()->OnSetCollectPanelActive(false);
  Play(0.5);
  // Called while the panel is closed: the award has to open the screen itself, switch to class 2
  // and move to its third car.
  panel()->OnGetDailySignCarAndShowIt();
  Play(0.5);
  EXPECT_TRUE(panel()->panelIsActive);
  EXPECT_EQ(panel()->curCarTypeNum, 2);
  EXPECT_EQ(panel()->DisplayedCar()->CarName(), "Classic_03");
  EXPECT_EQ(panel()->DisplayedCar()->IsGet(), 1);
  EXPECT_TRUE(panel()->IsGet);
  EXPECT_EQ(RowSize(), 4);
  EXPECT_EQ(panel()->classic_Text->color, panel()->topBtnOpen_color);
  EXPECT_EQ(panel()->normal_Text->color, panel()->topBtnClose_color);
  // The camera glides to the third car of the row.
  Play(3.0);
  // Cars stand 2 units apart, so the third one is at x = 2 * 2 = 4. The tolerance leaves room for
  // the end of the glide.
  EXPECT_NEAR(panel()->collectCamera.Get()->transform()->localPosition().x, 4.0f, 0.02f);
  panel()->OnSetCollectPanelActive(false);
  // Read with no Play after the close, so the award must be on disk by the time the call returns.
  EXPECT_EQ(Saved("Classic_03")["isGet"], 1);
}

TEST_F(CollectPanelTest, AClassOutsideOneToFourLogsAndChangesNothing) {
  Open();
  // Far more than the prices used here, so an unlock that fails cannot be put down to a lack of
  // diamonds.
  PlayerPrefs::SetInt("diamond", 100000);
  const std::string before = SavedText();
  panel()->curCarTypeNum = 7;
  LogCapture log;
  panel()->OnUnlockByDiamondBtnClick();
  panel()->OnUnlockByWatchAdvBtnClick();
  panel()->OnUnlockByShareBtnClick();
  // One message per handler: each of the three has to notice the bad class for itself.
  EXPECT_EQ(log.Count("错误！！！错误车辆类型"), 3);
  EXPECT_EQ(panel()->GetCarType(), CarType::None);
  EXPECT_TRUE(log.Contains("错误！！！当前获取的车辆类型错误"));
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 100000);
  EXPECT_EQ(SavedText(), before);
  panel()->DoSpawnCar(9);
  EXPECT_TRUE(log.Contains("错误！！！该信息不可能会debug出来，赶紧查原因"));
}

TEST_F(CollectPanelTest, EachClassRowReplacesTheLastAndOffersWhatTheCatalogueSays) {
  Open();
  struct Case {
    const char* tab;
    int cars;
    const char* firstShown;  // the first car's offer control
  } cases[] = {{"Classic", 4, "SetActive/UnSelectUI/UnlockByDiamondButton"},
               {"Ultimate", 4, "SetActive/UnSelectUI/UnlockByDiamondButton"},
               {"VIP", 4, "SetActive/UnSelectUI/Unavailable"},
               {"Normal", 5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowClass(c.tab);
    // A row that was added without clearing the last would show up as a sum, for example 5 + 4 = 9
    // after the first tab.
    ASSERT_EQ(RowSize(), c.cars);  // the earlier row is gone
    EXPECT_EQ(panel()->carToggleList.size(), static_cast<size_t>(c.cars));
    Transform* row = GameObject::Find("CollectModel")->transform();
    for (int i = 0; i < c.cars; ++i) {
      EXPECT_NEAR(row->GetChild(i)->localPosition().x, 2.0f * i, 1e-4f);
      EXPECT_FALSE(row->GetChild(i)->GetChild(1)->gameObject()->activeSelf());  // effects off
    }
    // The first Normal car is owned from the start, so that row has no offer to look for.
    if (c.firstShown) {
      EXPECT_TRUE(Shown(c.firstShown));
    }
  }
  // The rmb cars offer nothing to press.
  ShowClass("VIP");
  EXPECT_FALSE(Shown("SetActive/UnSelectUI/UnlockByDiamondButton"));
  EXPECT_FALSE(Shown("SetActive/UnSelectUI/UnlockByShareButton"));
  EXPECT_FALSE(Shown("SetActive/UnSelectUI/UnlockByWatchAdvButton"));
  // Previous on the first car only shows its marker.
  Tap(Part(panel(), "SetActive/PreviousButton"));
  // The index stays at 0 and does not wrap to the last car of the row.
  EXPECT_EQ(panel()->curCarNum, 0);
  EXPECT_TRUE(Part(panel(), "SetActive/PreviousButton")->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(CollectPanelTest, PaintAndSelectionAreDrivenAndSurviveARestart) {
  // Set before Open so that the panel shows the car as owned and offers paint and selection
  // instead of an unlock.
  Global::Instance()->Car1CollectDataList[4]->SetIsGet(1);  // Normal_05 owned
  Open();
  Next(4);
  ASSERT_EQ(panel()->DisplayedCar()->CarName(), "Normal_05");
  Tap(Part(panel(), "SetActive/SelectUI/ColorBoard/ColorButton"));
  Play(0.8);
  EXPECT_TRUE(panel()->isColorBtnClick);
  Tap(Part(panel(), "SetActive/SelectUI/ColorBoard/Color3"));
  // Checked with no Play after the tap: the paint has to be on the model at once.
  EXPECT_EQ(BodyColour(panel()->car1ObjList[4].Get()), Palette(3));
  Tap(Part(panel(), "SetActive/SelectUI/ColorBoard/ColorButton"));
  Play(0.8);
  Tap(Part(panel(), "SetActive/SelectUI/SelectButton"));
  // The two preferences count differently: the car is a zero-based index, so Normal_05 is 4, while
  // the class starts at 1.
  EXPECT_EQ(PlayerPrefs::GetInt("curSelectCar"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("curSelectCarType"), 1);
  EXPECT_TRUE(panel()->isSelectBtnClick);
  // The badge is for that car in its own class only.
  ShowClass("Classic");
  Next(3);
  EXPECT_FALSE(panel()->isSelectBtnClick);
  Tap(Part(panel(), "SetActive/CloseButton"));
  Play(0.5);
  // Closing the screen has to leave the chosen car, with its paint, as the one that is driven.
  GameObject* driven = Global::Instance()->CurCarObj.Get();
  ASSERT_TRUE(driven);
  EXPECT_NE(driven->name.find("Normal_05"), std::string::npos);
  EXPECT_EQ(BodyColour(driven), Palette(3));

  Restart();
  // Fetched again because the earlier pointer belongs to the world that Restart tore down.
  driven = Global::Instance()->CurCarObj.Get();
  ASSERT_TRUE(driven);
  EXPECT_NE(driven->name.find("Normal_05"), std::string::npos);
  // No preference carried over holds a colour, so this one can only have come from the saved
  // catalogue.
  EXPECT_EQ(BodyColour(driven), Palette(3));
  panel()->OnSpawnSelectCarInSettlementCamera();
  GameObject* shown = GameObject::FindWithTag("SettlementCamera");
  ASSERT_TRUE(shown);
  // Exactly one child: the results view shows the selected car and nothing beside it.
  ASSERT_EQ(shown->transform()->childCount(), 1);
  GameObject* resultCar = shown->transform()->GetChild(0)->gameObject();
  EXPECT_NE(resultCar->name.find("Normal_05"), std::string::npos);
  EXPECT_EQ(BodyColour(resultCar), Palette(3));
  EXPECT_FALSE(resultCar->transform()->GetChild(1)->gameObject()->activeSelf());
}

}  // namespace
