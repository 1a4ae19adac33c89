// The home screen as a hub: the mode switch, the menu buttons, the back key for the home screen
// and the menus opened from it, and the quit board.
#include "ScreensWorld.hpp"
#include "engine/platform/Application.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "settings/SettingPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/StartPanel.hpp"
#include "ui/level/CheckPointPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

// A menu screen opened from the home screen, as far as the back key sees it: its child 0 shows,
// and its show/hide operation hides it.
class FakeMenu : public Component {
  SKID_COMPONENT(FakeMenu)
 public:
  std::string operation;
  int closes = 0;
  void Awake() override {}
  void Listen() {
    RegisterMessage(operation, [this](const std::any& v) {
      if (auto* b = std::any_cast<bool>(&v); b && !*b) {
        ++closes;
        transform()->GetChild(0)->gameObject()->SetActive(false);
      }
    });
  }
};

class StartPanelTest : public ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    Play(0.4);  // the bars are in
  }
  void TearDown() override {
    QIVADHelper::Instance()->SetEnvReady(false);
    QIVAnalytics::ClearSent();
    ScreensWorld::TearDown();
  }
  StartPanel* home() { return StartPanel::Instance(); }
  GameObject* homeShown() { return Part(home(), "SetActive"); }
  GameObject* quitBoard() { return Part(home(), "SetActive/QuitGameBoard"); }
  void Back() {
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    Input::InjectKey(KeyCode::Escape, false);
    Frame();
  }
  FakeMenu* AddMenu(const char* name, const char* operation, bool shown) {
    GameObject* panel = GameObject::Create(name);
    GameObject* child = GameObject::Create("SetActive");
    child->transform()->SetParent(panel->transform(), false);
    child->SetActive(shown);
    auto* menu = panel->AddComponent<FakeMenu>();
    menu->operation = operation;
    menu->Listen();
    return menu;
  }
  static int Sent(const std::string& name) {
    int n = 0;
    for (const auto& e : QIVAnalytics::Sent()) n += e.name == name;
    return n;
  }
};

TEST_F(StartPanelTest, ModeSwitchChangesOnlyTheModeAndItsLabel) {
  Global* g = Global::Instance();
  PlayerPrefs::SetInt("bestScore", 17);
  g->Score = 5;
  QIVADHelper::Instance()->SetEnvReady(true);
  GameObject* endless = Part(home(), "SetActive/BottomButton/GameTypeButton/EndlessImg");
  GameObject* level = Part(home(), "SetActive/BottomButton/GameTypeButton/LevelImg");
  ASSERT_TRUE(endless && level);
  EXPECT_TRUE(endless->activeSelf());
  EXPECT_FALSE(level->activeSelf());

  Tap(Part(home(), "SetActive/BottomButton/GameTypeButton"));
  EXPECT_EQ(g->gameType, Global::GameType::CheckPointModel);
  EXPECT_FALSE(endless->activeSelf());
  EXPECT_TRUE(level->activeSelf());
  EXPECT_EQ(Sent("00022 BtnClick Eedless_Levels"), 1);
  EXPECT_TRUE(homeShown()->activeSelf());
  EXPECT_EQ(g->Score, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 17);
  EXPECT_TRUE(g->CanStartGame);
  EXPECT_FALSE(g->IsStartGame);

  Tap(Part(home(), "SetActive/BottomButton/GameTypeButton"));
  EXPECT_EQ(g->gameType, Global::GameType::EndlessMode);
  EXPECT_TRUE(endless->activeSelf());
  EXPECT_FALSE(level->activeSelf());
  // The next start follows the mode: endless runs the countdown.
  Tap(Part(home(), "SetActive/BottomButton/StartGameButton"));
  EXPECT_TRUE(Part(RunningPanel::Instance(), "SetActive")->activeSelf());
}

TEST_F(StartPanelTest, LevelModeStartOpensTheLevelList) {
  Tap(Part(home(), "SetActive/BottomButton/GameTypeButton"));
  Global::Instance()->Score = 9;
  Tap(Part(home(), "SetActive/BottomButton/StartGameButton"));
  Play(1.0);
  EXPECT_EQ(Global::Instance()->Score, 0);
  EXPECT_EQ(RunningPanel::Instance()->countDownsShown, 0);
  EXPECT_FALSE(homeShown()->activeSelf());
  EXPECT_TRUE(CheckPointPanel::Instance()->isOpen);
  EXPECT_TRUE(Global::Instance()->IsCheckPointPanelActive);
}

TEST_F(StartPanelTest, RankAndGiftButtonsLeaveTheHomeScreenUp) {
  QIVADHelper::Instance()->SetEnvReady(true);
  // The rank button opens the leaderboard (here there is no game-services client to open it).
  LogCapture rank;
  Tap(Part(home(), "SetActive/TopImg/RankButton"));
  EXPECT_EQ(rank.Count("normal42"), 1);
  EXPECT_TRUE(home()->IsShown());
  EXPECT_EQ(Sent("00023 BtnClick Home Ranking"), 1);
  // The gift button does nothing at all.
  LogCapture log;
  Tap(Part(home(), "SetActive/BottomButton/GiftButton"));
  EXPECT_TRUE(home()->IsShown());
  EXPECT_EQ(log.Count("does not exist yet"), 0);
}

TEST_F(StartPanelTest, BackOnTheHomeScreenAsksBeforeQuitting) {
  ASSERT_TRUE(quitBoard());
  EXPECT_FALSE(quitBoard()->activeSelf());
  Back();
  EXPECT_TRUE(quitBoard()->activeSelf());
  // The board covers the screen: start underneath cannot be tapped.
  Tap(Part(home(), "SetActive/BottomButton/StartGameButton"));
  EXPECT_EQ(RunningPanel::Instance()->countDownsShown, 0);
  Tap(Part(home(), "SetActive/QuitGameBoard/BG/NoButton"));
  EXPECT_FALSE(quitBoard()->activeSelf());
  EXPECT_FALSE(Application::QuitRequested());
  Back();
  ASSERT_TRUE(quitBoard()->activeSelf());
  Tap(Part(home(), "SetActive/QuitGameBoard/BG/YesButton"));
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(StartPanelTest, BackDuringARunDoesNothing) {
  Tap(Part(home(), "SetActive/BottomButton/StartGameButton"));
  Play(0.5);  // the home screen has folded away
  ASSERT_FALSE(homeShown()->activeSelf());
  Back();
  EXPECT_FALSE(quitBoard()->activeInHierarchy());
  EXPECT_FALSE(homeShown()->activeSelf());
}

TEST_F(StartPanelTest, BackInAMenuClosesItAndBringsTheHomeScreenBack) {
  FakeMenu* achievements = AddMenu("AchievementPanel", "OnSetAchievementPanelActive", false);
  Tap(Part(home(), "SetActive/TopImg/SettingButton"));  // the settings menu opens over it
  Play(0.5);
  ASSERT_FALSE(homeShown()->activeSelf());
  ASSERT_TRUE(SettingPanel::Instance()->IsShown());
  Back();
  Play(0.5);
  EXPECT_FALSE(SettingPanel::Instance()->IsShown());
  EXPECT_EQ(achievements->closes, 0);  // not on screen: left alone
  EXPECT_TRUE(homeShown()->activeSelf());
  EXPECT_FALSE(quitBoard()->activeSelf());  // the home screen was not up when back was pressed
  Play(0.4);
  EXPECT_TRUE(home()->IsShown());
}

}  // namespace
