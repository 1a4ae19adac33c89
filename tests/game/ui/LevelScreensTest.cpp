// The level screens in the run world, worked by taps where a player would tap: the level list's
// tiles in their three states and the three ways to unlock them, rank gating, the level start,
// the star rating, the level revive offer and both variants of the level result.
#include <filesystem>

#include "ScreensWorld.hpp"
#include "data/CheckPointClass.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Toggle.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/StartPanel.hpp"
#include "ui/level/CheckPointItem.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;
using namespace uitest;

namespace {

class LevelScreensTest : public ScreensWorld {
 protected:
  static CheckPointPanel* list() { return CheckPointPanel::Instance(); }
  static CheckPointClass& Level(int id) { return *Global::Instance()->CheckPointClssList[id]; }
  static GameObject* Tile(int id) { return list()->checkPointGOList[id].Get(); }
  static GameObject* TilePart(int id, const char* path) {
    Transform* t = Tile(id)->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  static std::string TileText(int id, const char* path) {
    GameObject* o = TilePart(id, path);
    return o ? o->GetComponent<ui::Text>()->text : "<no text>";
  }
  // Which of the three looks the tile shows: 0 locked, 1 unlock offer, 2 unlocked.
  static int Look(int id) {
    const bool offer = TilePart(id, "UnlockStatus")->activeSelf();
    const bool locked = TilePart(id, "LockStatus")->activeSelf();
    if (locked && !offer) return 0;
    if (offer && !locked) return 1;
    return !offer && !locked ? 2 : -1;
  }
  static int FilledStars(GameObject* parentOfStars, const char* prefix = "Star") {
    int n = 0;
    for (int i = 1; i <= 3; ++i) {
      Transform* s = parentOfStars->transform()->Find(prefix + std::to_string(i));
      if (s && s->GetChild(0)->gameObject()->activeSelf()) ++n;
    }
    return n;
  }
  // Shows the list the way the result's and the home screen's buttons do, and lets it unfold.
  static void OpenList() {
    list()->OnSetCheckPointPanelActive(true);
    Play(0.4);
  }
  static void ShowRank(int rank) {
    Tap(Part(list(), ("SetActive/Rank" + std::to_string(rank) + "Toggle").c_str()));
    Play(0.1);
  }
  static void SetRankStars(int rank, int total) {
    // Stars as earned: spread over the rank's levels, three at most each.
    for (int i = 0; i < 12; ++i) {
      const int s = std::min(3, std::max(0, total - 3 * i));
      Level((rank - 1) * 12 + i).SetHadStars(s);
    }
  }
};

TEST_F(LevelScreensTest, FreshInstallShowsTheFirstLevelOpenTheSecondOfferedAndTheRestLocked) {
  ASSERT_TRUE(list());
  ASSERT_EQ(list()->checkPointGOList.size(), 48u);
  EXPECT_FALSE(Part(list(), "SetActive")->activeSelf());  // built hidden
  OpenList();
  EXPECT_TRUE(Global::Instance()->IsCheckPointPanelActive);
  EXPECT_EQ(list()->shownRank(), 1);
  EXPECT_EQ(Look(0), 2);
  EXPECT_EQ(Look(1), 1);
  EXPECT_EQ(Look(2), 0);
  EXPECT_EQ(TileText(0, "CheckPointName"), "1-1");
  EXPECT_EQ(TileText(1, "UnlockStatus/DiamondUnlockButton/DiamondText"), "70");
  EXPECT_FALSE(TilePart(1, "UnlockStatus/AdvUnlockButton")->activeSelf());
  EXPECT_EQ(TileText(2, "LockStatus/NeedStarsText"), "3");
  EXPECT_EQ(TileText(2, "LockStatus/HadStarsText"), "0");
  EXPECT_FALSE(Tile(2)->GetComponent<ui::Toggle>()->IsInteractable());
  // Ranks not opened yet store -1 and show 0.
  EXPECT_EQ(PlayerPrefs::GetInt("checkPointStars2"), -1);
  ShowRank(2);
  EXPECT_EQ(list()->shownRank(), 2);
  EXPECT_TRUE(Part(list(), "SetActive/Scroll View/Viewport/ContentRank2")->activeSelf());
  EXPECT_FALSE(Part(list(), "SetActive/Scroll View/Viewport/ContentRank1")->activeSelf());
  EXPECT_EQ(TileText(12, "LockStatus/HadStarsText"), "0");
  EXPECT_EQ(Look(12), 0);  // costStars 0, but the rank is closed
  auto* label1 = Part(list(), "SetActive/Rank1Toggle/Text")->GetComponent<ui::Text>();
  auto* label2 = Part(list(), "SetActive/Rank2Toggle/Text")->GetComponent<ui::Text>();
  EXPECT_EQ(label2->color, Color(0, 0, 0, 1));
  EXPECT_EQ(label1->color, list()->rankClose_color);
  // Showing and hiding the list writes the level list to its save file.
  std::filesystem::remove(dataDir / "CheckPointJson.json");
  list()->OnSetCheckPointPanelActive(false);
  EXPECT_TRUE(std::filesystem::exists(dataDir / "CheckPointJson.json"));
  EXPECT_FALSE(Global::Instance()->IsCheckPointPanelActive);
}

TEST_F(LevelScreensTest, DiamondUnlockNeedsTheFullPriceAndLeavesTheRest) {
  struct Case {
    int diamonds;
    bool unlocks;
    int left;
  } cases[] = {{70, true, 0}, {69, false, 69}, {200, true, 130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamonds);
    Level(1).SetStatus(1);
    PlayerPrefs::SetInt("diamond", c.diamonds);
    OpenList();
    ASSERT_EQ(Look(1), 1);
    LogCapture log;
    std::filesystem::remove(dataDir / "CheckPointJson.json");
    Tap(TilePart(1, "UnlockStatus/DiamondUnlockButton"));
    EXPECT_EQ(Level(1).status() == 2, c.unlocks);
    // A level paid for is saved at once, with the list still open.
    EXPECT_EQ(std::filesystem::exists(dataDir / "CheckPointJson.json"), c.unlocks);
    EXPECT_EQ(Look(1), c.unlocks ? 2 : 1);
    EXPECT_EQ(PlayerPrefs::GetInt("diamond"), c.left);
    EXPECT_EQ(log.Contains("钻石不够"), !c.unlocks);
    if (c.unlocks) {
      EXPECT_EQ(Part(DiamondPanel::Instance(), "Text")->GetComponent<ui::Text>()->text, std::to_string(c.left));
    }
    // The next level is offered once this one is open.
    EXPECT_EQ(Look(2), c.unlocks ? 1 : 0);
    Level(1).SetStatus(0);
    Level(2).SetStatus(0);
    list()->OnSetCheckPointPanelActive(false);
    Play(0.4);
  }
}

TEST_F(LevelScreensTest, AdvertPressesCountDownAndTheLastOneUnlocks) {
  // 1-3 asks for two presses; 1-2 is bought first so that 1-3 is offered.
  PlayerPrefs::SetInt("diamond", 70);
  OpenList();
  Tap(TilePart(1, "UnlockStatus/DiamondUnlockButton"));
  ASSERT_EQ(Look(2), 1);
  EXPECT_TRUE(TilePart(2, "UnlockStatus/AdvUnlockButton")->activeSelf());
  EXPECT_FALSE(TilePart(2, "UnlockStatus/DiamondUnlockButton")->activeSelf());
  EXPECT_EQ(TileText(2, "UnlockStatus/AdvUnlockButton/Adv/NeedAdvText"), "2");
  EXPECT_EQ(TileText(2, "UnlockStatus/AdvUnlockButton/Adv/HadAdvText"), "2");
  Tap(TilePart(2, "UnlockStatus/AdvUnlockButton"));
  EXPECT_EQ(TileText(2, "UnlockStatus/AdvUnlockButton/Adv/HadAdvText"), "1");
  EXPECT_EQ(Look(2), 1);
  LogCapture log;
  Tap(TilePart(2, "UnlockStatus/AdvUnlockButton"));
  EXPECT_TRUE(log.Contains("关卡解锁了"));
  EXPECT_EQ(Level(2).curUnlockCost(), 0);
  EXPECT_EQ(Look(2), 2);
  EXPECT_EQ(Look(3), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 0);
}

TEST_F(LevelScreensTest, StarsOfTheRankUnlockLevelsAndOpenTheNextRankAbove21) {
  struct Case {
    int rank1Stars;
    bool rank2Opens;
  } cases[] = {{21, false}, {22, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank1Stars);
    SetRankStars(1, c.rank1Stars);
    OpenList();
    Play(0.1);
    EXPECT_EQ(PlayerPrefs::GetInt("checkPointStars1"), c.rank1Stars);
    // Every level of rank 1 whose cost the stars meet is unlocked, from locked as well.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Level(i).status() == 2, Level(i).costStars() <= c.rank1Stars) << i;
    EXPECT_EQ(Global::Instance()->IsStartCheckPoint2, c.rank2Opens);
    EXPECT_EQ(PlayerPrefs::GetInt("checkPointStars2"), c.rank2Opens ? 0 : -1);
    ShowRank(2);
    // 2-1 costs no stars: it opens on the first frame its tab is shown, once the rank is open.
    EXPECT_EQ(Level(12).status() == 2, c.rank2Opens);
    EXPECT_EQ(Look(12), c.rank2Opens ? 2 : 1);  // offered either way: 1-12 is unlocked
    ShowRank(1);
    list()->OnSetCheckPointPanelActive(false);
    Play(0.4);
  }
}

TEST_F(LevelScreensTest, StoredRankTotalsNeverGoDown) {
  PlayerPrefs::SetInt("checkPointStars1", 30);
  SetRankStars(1, 5);
  list()->GetCurHadStarsNum();
  EXPECT_EQ(PlayerPrefs::GetInt("checkPointStars1"), 30);
  EXPECT_TRUE(Global::Instance()->IsStartCheckPoint2 == false);
}

TEST_F(LevelScreensTest, UnlockingTheLastLevelLogsTheBadIdAndChangesNoOtherLevel) {
  Global* g = Global::Instance();
  std::vector<int> before;
  for (auto& l : g->CheckPointClssList) before.push_back(l->status());
  LogCapture log;
  list()->OnUnlockNextCheckPoint(48);
  EXPECT_TRUE(log.Contains("错误！！！传入错误的checkPoint的id"));
  for (int i = 0; i < 48; ++i) EXPECT_EQ(g->CheckPointClssList[i]->status(), before[i]);
}

TEST_F(LevelScreensTest, StarRatingCountsPassComboAndHeartsAndKeepsTheBest) {
  struct Case {
    bool pass;
    int comboOver, heartOver;  // run value minus the level's target
    int hadBefore;
    int stars, hadAfter;
  } cases[] = {
      {true, -1, -1, 0, 1, 1},  {true, 0, -1, 0, 2, 2}, {true, -1, 0, 0, 2, 2}, {true, 0, 0, 0, 3, 3},
      {true, 5, 2, 1, 3, 3},    {true, 0, -1, 3, 2, 3}, {false, 0, 0, 0, 2, 2},
  };
  Global* g = Global::Instance();
  CheckPointClass& level = Level(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pass << " " << c.comboOver << " " << c.heartOver << " " << c.hadBefore);
    level.SetHadStars(c.hadBefore);
    list()->_curId = 0;
    g->IsPassLevel = c.pass;
    g->CurMaxCombo = level.comboNum() + c.comboOver;
    g->Heart = level.heartNum() + c.heartOver;
    LogCapture log;
    EXPECT_EQ(list()->GetCurGetStarsNum(), c.stars);
    EXPECT_EQ(list()->GetCurGetStarsNum(), c.stars);  // asking again gives the same
    EXPECT_EQ(level.hadStars(), c.hadAfter);
    EXPECT_EQ(log.Contains("错误！！！调用该方法代表通关了"), !c.pass);
    EXPECT_EQ(FilledStars(Tile(0)), c.hadAfter);
  }
}

TEST_F(LevelScreensTest, TappingAnUnlockedTileStartsTheLevelOnceWithItsHearts) {
  Global* g = Global::Instance();
  OpenList();
  Tap(Tile(2));  // locked: nothing
  EXPECT_EQ(list()->clickTime, 0);
  LogCapture log;
  Tap(Tile(0));
  Tap(Tile(0));  // a second tap while it starts is refused
  EXPECT_TRUE(log.Contains("开始该关卡：1-1"));
  EXPECT_EQ(log.Count("不能重复点击关卡"), 1);
  EXPECT_EQ(g->CurCheckPointIdName, "1-1");
  EXPECT_EQ(g->gameType, Global::GameType::CheckPointModel);
  EXPECT_FLOAT_EQ(g->MoveSpeed, Level(0).MoveSpeed());
  EXPECT_FALSE(list()->GetCloseBtnState());  // no way back while the level is laid
  // Five hearts on five distinct slots, each 0.2 above it and at scale 0.2.
  GameObject* holder = GameObject::Find("HeartParentObj");
  ASSERT_TRUE(holder);
  ASSERT_EQ(static_cast<int>(g->heartPosList.size()), Level(0).totalHeartNum());
  ASSERT_EQ(holder->transform()->childCount(), Level(0).totalHeartNum());
  for (int i = 0; i < holder->transform()->childCount(); ++i) {
    Transform* h = holder->transform()->GetChild(i);
    EXPECT_NEAR(math::Distance(h->position(), g->heartPosList[i] + Vector3(0, 0.2f, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(h->localScale().x, 0.2f, 1e-5f);
    for (int j = 0; j < i; ++j) EXPECT_NE(g->heartPosList[i], g->heartPosList[j]);
  }
  // 0.8 s later the list gives way to the level run display and its countdown.
  CheckPointRunningPanel* running = CheckPointRunningPanel::Instance();
  const int shown = running->countDownsShown;
  Play(0.85);
  EXPECT_TRUE(running->isOpen);
  EXPECT_FALSE(list()->isOpen);
  EXPECT_EQ(list()->clickTime, 0);
  EXPECT_TRUE(log.Contains("打点00009:1-1"));
  EXPECT_EQ(TextOf(running, "SetActive/LevelName"), "1-1");
  std::vector<std::string> numbers;
  while (!g->IsStartGame && running->countDownsShown - shown < 5) {
    const int before = running->countDownsShown;
    Frame();
    if (running->countDownsShown != before)
      numbers.push_back(ChildrenNamed(running, "CountDownText").back()->GetComponent<ui::Text>()->text);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_TRUE(g->IsStartGame);
  EXPECT_FALSE(g->IsPassLevel);
}

TEST_F(LevelScreensTest, ReviveProgressTextAndFill) {
  struct Case {
    int passed, pieces;
    std::string text;
    float fill;
  } cases[] = {{7, 20, "35%", 0.35f}, {1, 3, "33%", 1.0f / 3.0f}, {20, 20, "90%", 0.9f}, {1, 8, "13%", 0.125f}};
  Global* g = Global::Instance();
  CheckPointContinuePanel* revive = CheckPointContinuePanel::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g->CurLevelHadPassTrackNums = c.passed;
    g->CurLevelTrackNums = c.pieces;
    revive->OnChangeProgressValue();
    EXPECT_EQ(TextOf(revive, "SetActive/Progress/Text"), c.text);
    EXPECT_NEAR(Part(revive, "SetActive/Progress/Image")->GetComponent<ui::Image>()->fillAmount, c.fill, 1e-6f);
  }
}

TEST_F(LevelScreensTest, ReviveOfferTimesOutToTheFailedResultUnlessContinued) {
  Global* g = Global::Instance();
  CheckPointContinuePanel* revive = CheckPointContinuePanel::Instance();
  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  g->gameType = Global::GameType::CheckPointModel;
  // Continue at 9.9 s keeps the result away.
  revive->OnSetContinuePanelActive(true);
  Play(1.0);
  EXPECT_FALSE(revive->noThanksButton()->gameObject()->activeSelf());
  Play(1.1);
  EXPECT_TRUE(revive->noThanksButton()->gameObject()->activeSelf());
  Play(7.7);
  Tap(revive->continueButton()->gameObject());
  EXPECT_FALSE(revive->isOpen);
  EXPECT_TRUE(g->IsContinue);
  Play(1.0);
  EXPECT_FALSE(result->isOpen);
  // Left alone, it gives up at 10 s and the failed result comes.
  g->IsStartGame = false;
  revive->OnSetContinuePanelActive(true);
  const double start = Time::time;
  ASSERT_TRUE([&] {
    for (int i = 0; i < 900 && !result->isOpen; ++i) Frame();
    return result->isOpen;
  }());
  EXPECT_NEAR(Time::time - start, 10.0, 1.0 / 60.0 + 1e-3);
  EXPECT_FALSE(g->IsPassLevel);
  EXPECT_FALSE(revive->isOpen);
  EXPECT_EQ(result->starsShown, 0);
}

TEST_F(LevelScreensTest, PassedResultPopsTheStarsPaysEveryPassAndTheBonusAddsAHundred) {
  Global* g = Global::Instance();
  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  list()->_curId = 0;
  g->CurCheckPointIdName = "1-1";
  PlayerPrefs::SetInt("diamond", 5);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    g->IsPassLevel = true;
    g->CurMaxCombo = Level(0).comboNum();
    g->Heart = 1;
    result->OnSetCheckPointSettlementPanelActive(true);
    EXPECT_EQ(result->starsShown, 2);
    EXPECT_TRUE(Part(result, "SetActive/PassCheckPoint")->activeSelf());
    EXPECT_FALSE(Part(result, "SetActive/NotPassCheckPoint")->activeSelf());
    EXPECT_EQ(TextOf(result, "SetActive/PassCheckPoint/Combo/ComboValue"), std::to_string(Level(0).comboNum()));
    EXPECT_EQ(TextOf(result, "SetActive/PassCheckPoint/Heart/HeartValue"), "1");
    EXPECT_EQ(TextOf(result, "SetActive/PassCheckPoint/DiamondText"), "+20");
    EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 5 + 20 * pass);  // paid at once, on every pass
    // The stars come one after the other, then the buttons.
    GameObject* stars = Part(result, "SetActive/PassCheckPoint/Stars");
    GameObject* home = Part(result, "SetActive/PassCheckPoint/HomePageButton");
    Frame();
    EXPECT_FALSE(stars->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(home->activeSelf());
    Play(0.35);
    EXPECT_TRUE(stars->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(stars->transform()->GetChild(1)->gameObject()->activeSelf());
    Play(0.9);
    EXPECT_TRUE(stars->transform()->GetChild(2)->gameObject()->activeSelf());
    EXPECT_TRUE(home->activeSelf());
    EXPECT_EQ(FilledStars(stars), 2);
    if (pass == 2) break;
    result->OnSetCheckPointSettlementPanelActive(false);
    Play(0.4);
  }
  const int before = PlayerPrefs::GetInt("diamond");
  Tap(Part(result, "SetActive/PassCheckPoint/DoubleBonusButton"));
  Tap(Part(result, "SetActive/PassCheckPoint/DoubleBonusButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), before + 200);
  // Back to the list, with the level's tile showing its stars.
  Tap(Part(result, "SetActive/PassCheckPoint/NextCheckPointButton"));
  Play(0.4);
  EXPECT_FALSE(result->isOpen);
  EXPECT_TRUE(list()->isOpen);
  EXPECT_EQ(FilledStars(Tile(0)), 2);
}

TEST_F(LevelScreensTest, FailedResultShowsTheDefeatMarkPaysNothingAndGoesHome) {
  Global* g = Global::Instance();
  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  list()->_curId = 0;
  g->IsPassLevel = false;
  g->CurMaxCombo = 50;
  g->Heart = 50;
  PlayerPrefs::SetInt("diamond", 5);
  LogCapture log;
  result->OnSetCheckPointSettlementPanelActive(true);
  EXPECT_FALSE(log.Contains("错误！！！调用该方法代表通关了"));  // no rating without a pass
  EXPECT_EQ(Level(0).hadStars(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 5);
  EXPECT_TRUE(Part(result, "SetActive/NotPassCheckPoint")->activeSelf());
  EXPECT_FALSE(Part(result, "SetActive/PassCheckPoint")->activeSelf());
  GameObject* defeat = Part(result, "SetActive/NotPassCheckPoint/Defeat");
  Frame();
  EXPECT_FALSE(defeat->activeSelf());
  Play(0.35);
  EXPECT_TRUE(defeat->activeSelf());
  // The line of text pulses.
  auto* word = Part(result, "SetActive/NotPassCheckPoint/WordText")->GetComponent<ui::Text>();
  const float a0 = word->color.a;
  Play(0.5);
  EXPECT_NE(word->color.a, a0);
  Play(0.3);
  EXPECT_TRUE(Part(result, "SetActive/NotPassCheckPoint/HomePageButton")->activeSelf());
  Tap(Part(result, "SetActive/NotPassCheckPoint/AddDiamondButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 105);
  Tap(Part(result, "SetActive/NotPassCheckPoint/HomePageButton"));
  Play(0.4);
  EXPECT_FALSE(result->isOpen);
  EXPECT_TRUE(StartPanel::Instance()->IsShown());
}

TEST_F(LevelScreensTest, BackKeyClosesTheListOnlyWhileItsCloseButtonIsUsable) {
  auto back = [] {
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    Input::InjectKey(KeyCode::Escape, false);
    Frame();
  };
  StartPanel* home = StartPanel::Instance();
  Play(0.4);
  Tap(Part(home, "SetActive/BottomButton/GameTypeButton"));
  Tap(Part(home, "SetActive/BottomButton/StartGameButton"));
  Play(0.5);
  ASSERT_TRUE(list()->isOpen);
  back();
  Play(0.5);
  EXPECT_FALSE(list()->isOpen);
  EXPECT_TRUE(home->IsShown());
  EXPECT_FALSE(Part(home, "SetActive/QuitGameBoard")->activeSelf());
  // While a tapped level is being laid the close button is off, and so is the back key.
  Tap(Part(home, "SetActive/BottomButton/StartGameButton"));
  Play(0.5);
  Tap(Tile(0));
  back();
  EXPECT_TRUE(list()->isOpen);
  Play(1.0);
  EXPECT_TRUE(CheckPointRunningPanel::Instance()->isOpen);
}

TEST_F(LevelScreensTest, ResultAnalyticsFollowTheVariantAndNeedTheSdk) {
  struct Case {
    bool ready, pass;
    std::vector<std::string> events;
  } cases[] = {
      {true, true,
       // The rating, combo and hearts go out while the pass is shown, the screen's own events after.
       {"00014 Finish Level rating", "00015 Finish Level Combos", "00016 Finish Level Props",
        "00005 UI Level Finish Show", "00011 Level GameOver Times"}},
      {true, false, {"00006 UI Level Defeat Show"}},
      {false, true, {}},
      {false, false, {}},
  };
  Global* g = Global::Instance();
  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  list()->_curId = 0;
  g->CurCheckPointIdName = "1-1";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ready << " " << c.pass);
    QIVADHelper::Instance()->SetEnvReady(c.ready);
    QIVAnalytics::ClearSent();
    g->IsPassLevel = c.pass;
    result->OnSetCheckPointSettlementPanelActive(true);
    std::vector<std::string> names;
    for (const auto& e : QIVAnalytics::Sent()) names.push_back(e.name);
    EXPECT_EQ(names, c.events);
    result->OnSetCheckPointSettlementPanelActive(false);
    Play(0.4);
  }
  QIVADHelper::Instance()->SetEnvReady(false);
}

}  // namespace

// Pictures of the level screens at 540 x 960, drawn offscreen into render_out/ in the build
// folder, to be looked at; the test checks only that each was drawn.
#include "engine/render/Camera.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/CanvasDraw.hpp"

namespace {

class LevelScreenshots : public LevelScreensTest {
 protected:
  void SetUp() override {
    LevelScreensTest::SetUp();
    std::string error;
    device = CreateGraphicsDevice({DeviceKind::Surfaceless, 540, 960}, &error);
    if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
    overlay = RenderSystem::Get().AddOverlay([](Renderer& r, int w, int h) { ui::DrawCanvases(&r, w, h); });
    auto* cam = GameObject::Find("Main Camera")->AddComponent<Camera>();
    cam->fieldOfView = 80.0f;
    std::filesystem::create_directories("render_out");
  }
  void TearDown() override {
    LevelScreensTest::TearDown();
    RenderSystem::Get().RemoveOverlay(overlay);
    RenderSystem::Get().SetDevice(nullptr);
    device.reset();
  }
  // Only the pictured frame is drawn: the software renderer is slow.
  void Shot(const std::string& name) {
    RenderSystem::Get().SetDevice(device.get());
    RenderSystem::Get().CaptureNextFrame();
    Frame();
    RenderSystem::Get().SetDevice(nullptr);
    const engine::Image& img = RenderSystem::Get().Captured();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_TRUE(img.SavePng("render_out/level_" + name + ".png"));
  }
  std::unique_ptr<GraphicsDevice> device;
  int overlay = 0;
};

TEST_F(LevelScreenshots, ListTilesHudReviveAndBothResults) {
  Global* g = Global::Instance();
  // A player past the steering lesson, whose hints would stop time.
  PlayerPrefs::SetInt("showGuidance_TapAndHolo", 1);
  PlayerPrefs::SetInt("showGuidance_KeepHoloing", 1);
  CarControllTest::Instance()->isShowGuidance = false;
  Level(0).SetHadStars(2);
  Tile(0)->GetComponent<CheckPointItem>()->OnSetCheckPointItem(Global::Instance()->CheckPointClssList[0], 0);
  PlayerPrefs::SetInt("diamond", 75);
  DiamondPanel::Instance()->ChangeDiamondText();
  // As a player gets there: the mode switch, then play.
  Play(0.4);
  Tap(Part(StartPanel::Instance(), "SetActive/BottomButton/GameTypeButton"));
  Tap(Part(StartPanel::Instance(), "SetActive/BottomButton/StartGameButton"));
  Play(0.5);
  ASSERT_TRUE(list()->isOpen);
  Shot("list_fresh");  // 1-1 with two stars, 1-2 open by them, 1-3 offered for adverts, the rest locked  // 1-1 with three stars, 1-2 offered for diamonds, the rest locked
  Tap(TilePart(2, "UnlockStatus/AdvUnlockButton"));
  Tap(TilePart(2, "UnlockStatus/AdvUnlockButton"));
  Play(0.2);
  Shot("list_diamond_offer");  // 1-3 unlocked by two presses, 1-4 offered for diamonds
  ShowRank(2);
  Shot("list_rank2");

  ShowRank(1);
  Tap(Tile(0));
  Play(2.1);
  Shot("hud_countdown");

  // The car never sets off: the pictures after this one are of screens a crash or the end brings.
  CheckPointRunningPanel::Instance()->StopAllCoroutines();
  g->IsStartGame = false;
  CheckPointRunningPanel::Instance()->OnSetCheckPointRunningPanelActive(false);
  g->CurLevelHadPassTrackNums = 7;
  g->CurLevelTrackNums = 20;
  CheckPointContinuePanel::Instance()->OnSetContinuePanelActive(true);
  Play(2.5);
  Shot("revive");
  CheckPointContinuePanel::Instance()->OnSetContinuePanelActive(false);

  g->IsPassLevel = true;
  g->CurMaxCombo = 4;
  g->Heart = 2;
  CheckPointSettlementPanel::Instance()->OnSetCheckPointSettlementPanelActive(true);
  Play(1.5);
  Shot("result_passed");
  CheckPointSettlementPanel::Instance()->OnSetCheckPointSettlementPanelActive(false);
  Play(0.4);
  g->IsPassLevel = false;
  CheckPointSettlementPanel::Instance()->OnSetCheckPointSettlementPanelActive(true);
  Play(1.2);
  Shot("result_failed");
}

}  // namespace
