// The run's screens in the run world, worked by taps: the home screen's start, the countdown and
// score of the run display, combo pop-ups and banners, the tutorial hints that stop time, the
// revive offer and the result.
#include <filesystem>

#include "ScreensWorld.hpp"
#include "effects/ComboEffect.hpp"
#include "engine/ui/Image.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

class RunScreensTest : public ScreensWorld {
 protected:
  StartPanel* home() { return StartPanel::Instance(); }
  RunningPanel* running() { return RunningPanel::Instance(); }
  GameObject* startButton() { return Part(home(), "SetActive/BottomButton/StartGameButton"); }
  // Taps start on the home screen; answers the game time of the frame the run began in.
  double TapStart() {
    Tap(startButton());
    return Time::time;
  }
};

TEST_F(RunScreensTest, TapOnStartRunsTheCountdownAndStartsTheRun) {
  ASSERT_TRUE(home() && running());
  PlayerPrefs::SetInt("bestScore", 42);
  home()->OnSetStartPanelActive(true);
  EXPECT_EQ(TextOf(home(), "SetActive/TopImg/BestScoreText"), "42");
  Play(0.4);  // the bars are in
  Global* g = Global::Instance();
  const double start = TapStart();
  ASSERT_TRUE(Part(running(), "SetActive")->activeSelf()) << "the tap did not start the run";
  EXPECT_FALSE(Part(running(), "SetActive/ScoreText")->activeSelf());  // hidden while counting
  EXPECT_EQ(TextOf(running(), "SetActive/BestScoreText"), "42");
  EXPECT_EQ(TextOf(running(), "SetActive/ScoreText"), "0");
  EXPECT_FALSE(home()->startButton()->IsInteractable());

  // The numbers come 0.5, 1.5 and 2.5 s after the display is shown, the run at 3.5 s.
  std::vector<double> shown;
  std::vector<std::string> texts;
  const int before = running()->countDownsShown;
  while (!g->IsStartGame && Time::time - start < 5.0) {
    Frame();
    if (running()->countDownsShown - before > static_cast<int>(shown.size())) {
      shown.push_back(Time::time - start);
      auto numbers = ChildrenNamed(running(), "CountDownText");
      ASSERT_FALSE(numbers.empty());
      texts.push_back(numbers.back()->GetComponent<ui::Text>()->text);
      EXPECT_EQ(numbers.back()->transform()->localPosition(), Vector3(0.0f, 304.0f, 0.0f));
    }
  }
  const double frame = 1.0 / 60.0 + 1e-3;
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NEAR(shown[0], 0.5, frame);
  EXPECT_NEAR(shown[1], 1.5, frame);
  EXPECT_NEAR(shown[2], 2.5, frame);
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_NEAR(Time::time - start, 3.5, frame);
  EXPECT_TRUE(g->IsStartGame);
  EXPECT_TRUE(Part(running(), "SetActive/ScoreText")->activeSelf());
  // Each number zooms in from twice its size and is gone 0.8 s after it came.
  Play(0.9);
  EXPECT_TRUE(ChildrenNamed(running(), "CountDownText").empty());
  // The home screen is gone, and a second tap where start was does nothing.
  EXPECT_FALSE(Part(home(), "SetActive")->activeSelf());
  const int shownBefore = running()->countDownsShown;
  Tap(startButton());
  Play(1.0);
  EXPECT_EQ(running()->countDownsShown, shownBefore);
}

TEST_F(RunScreensTest, StartDoesNothingWhileARunMayNotStart) {
  Play(0.4);
  Global::Instance()->CanStartGame = false;  // a sign-in or consent step is pending
  TapStart();
  Play(1.0);
  EXPECT_EQ(running()->countDownsShown, 0);
  EXPECT_TRUE(Part(home(), "SetActive")->activeSelf());
  Global::Instance()->CanStartGame = true;
  TapStart();
  Play(0.6);
  EXPECT_EQ(running()->countDownsShown, 1);
}

TEST_F(RunScreensTest, ScorePopsOnlyAboveZero) {
  GameObject* score = Part(running(), "SetActive/ScoreText");
  ASSERT_TRUE(score);
  struct Case {
    int score;
    bool pops;
  };
  for (Case c : {Case{0, false}, Case{7, true}}) {
    Tween::Stop(score);
    score->transform()->SetLocalScale(Vector3(1.0f));
    Global::Instance()->Score = c.score;
    running()->ChangeScoreText();
    EXPECT_EQ(TextOf(running(), "SetActive/ScoreText"), std::to_string(c.score));
    EXPECT_EQ(Tween::Count(score) > 0, c.pops) << c.score;
    EXPECT_FLOAT_EQ(score->transform()->localScale().x, c.pops ? 1.5f : 1.0f) << c.score;
    Play(0.35);
    EXPECT_FLOAT_EQ(score->transform()->localScale().x, 1.0f) << c.score;
  }
}

TEST_F(RunScreensTest, ComboPopUpOnlyForACombo) {
  Global::Instance()->Combo = 0;
  running()->ChangeComboText();
  EXPECT_TRUE(ChildrenNamed(running(), "Combo").empty());
  Global::Instance()->Combo = 12;
  running()->ChangeComboText();
  auto pops = ChildrenNamed(running(), "Combo");
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(pops[0]->transform()->localPosition(), Vector3(0.0f, -92.0f, 0.0f));
  auto* combo = pops[0]->GetComponent<ComboEffect>();
  ASSERT_TRUE(combo);
  EXPECT_TRUE(combo->twoNum->activeSelf());
  EXPECT_FALSE(combo->oneNum->activeSelf());
  EXPECT_EQ(combo->twoNum->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>()->sprite, combo->oneRight);
  EXPECT_EQ(combo->twoNum->transform()->GetChild(1)->gameObject()->GetComponent<ui::Image>()->sprite, combo->numArray[2]);
  Play(0.75);  // the pop-up removes itself 0.7 s after it came
  EXPECT_TRUE(ChildrenNamed(running(), "Combo").empty());
}

TEST_F(RunScreensTest, NewBestPlaysItsSoundEvenWithoutItsBanner) {
  AudioManager* audio = AudioManager::Instance();
  const std::string sound = "22_分步通关界面Game Win Orchestra 2 (3)";
  running()->OnShowNewBestScore();
  auto banners = ChildrenNamed(running(), "NewBestScoreImage");
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->transform()->localPosition(), Vector3(0.0f, 594.0f, 0.0f));
  EXPECT_TRUE(audio->Sound.count(sound));
  Play(1.05);
  EXPECT_TRUE(ChildrenNamed(running(), "NewBestScoreImage").empty());  // gone after a second

  // Without the banner template: no banner, still the sound.
  audio->Sound.clear();
  const std::string root = Resources::Root();
  const auto empty = dataDir / "no-assets";
  std::filesystem::create_directories(empty);
  Resources::SetRoot(empty.string());
  Resources::ClearCache();
  running()->OnShowNewBestScore();
  Resources::SetRoot(root);
  Resources::ClearCache();
  EXPECT_TRUE(ChildrenNamed(running(), "NewBestScoreImage").empty());
  EXPECT_TRUE(audio->Sound.count(sound));
}

TEST_F(RunScreensTest, TutorialHintsStopTimeAndAnyHidingResumesIt) {
  DiamondPanel* d = DiamondPanel::Instance();
  ASSERT_TRUE(d && d->KeepHoloing_Obj && d->ReleaseNow_Obj && d->TapAndHolo_Obj);
  Play(0.1);
  d->OnSetKeepHoloingTextActive(true);
  EXPECT_TRUE(d->KeepHoloing_Obj->activeSelf());
  const double frozen = Time::time;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Time::time, frozen);  // no game time passes while the hint is up
  d->OnSetReleaseNowTextActive(true);
  d->OnSetReleaseNowTextActive(false);  // hiding another hint resumes time, keep-holding still shown
  EXPECT_TRUE(d->KeepHoloing_Obj->activeSelf());
  EXPECT_FALSE(d->ReleaseNow_Obj->activeSelf());
  Frame();
  EXPECT_GT(Time::time, frozen);
}

TEST_F(RunScreensTest, DiamondCounterShowsTheStoredDiamonds) {
  DiamondPanel* d = DiamondPanel::Instance();
  PlayerPrefs::SetInt("diamond", 250);
  d->ChangeDiamondText();
  EXPECT_EQ(TextOf(d, "Text"), "250");
}

TEST_F(RunScreensTest, ReviveOfferRingEmptiesAndNoThanksComesAfterTwoAndAHalfSeconds) {
  ContinuePanel* revive = ContinuePanel::Instance();
  ASSERT_TRUE(revive);
  Global::Instance()->Score = 31;
  revive->OnSetContinuePanelActive(true);
  EXPECT_EQ(TextOf(revive, "SetActive/ScoreText"), "31");
  EXPECT_EQ(TextOf(revive, "SetActive/BestScoreBG/Text"), "31");  // a new best shows at once
  auto* ring = Part(revive, "SetActive/ContinueButton/CountDownBG")->GetComponent<ui::Image>();
  GameObject* noThanks = Part(revive, "SetActive/NoThanksButton");
  EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);
  Play(2.4);
  EXPECT_FALSE(noThanks->activeSelf());
  Play(0.2);
  EXPECT_TRUE(noThanks->activeSelf());
  Play(2.9);  // 5.5 s after opening: 5 s of the ten are gone
  EXPECT_NEAR(ring->fillAmount, 0.5f, 0.01f);
  EXPECT_EQ(TextOf(revive, "SetActive/ContinueButton/CountDownBG/SecondsText"), "5");
  // A tap on the ring continues: the offer closes and the run display counts down again.
  Tap(Part(revive, "SetActive/ContinueButton"));
  EXPECT_FALSE(revive->isOpen);
  EXPECT_TRUE(Global::Instance()->IsContinue);
  EXPECT_TRUE(Part(running(), "SetActive")->activeSelf());
  Play(0.4);
  EXPECT_FALSE(Part(revive, "SetActive")->activeSelf());
  EXPECT_EQ(revive->transform()->localPosition(), Vector3(9999.0f));
}

TEST_F(RunScreensTest, ResultShowsTheRunAndRestartReturnsHome) {
  SettlementPanel* result = SettlementPanel::Instance();
  ASSERT_TRUE(result);
  PlayerPrefs::SetInt("bestScore", 20);
  Global* g = Global::Instance();
  g->Score = 35;
  g->CurMaxCombo = 9;
  home()->OnSetStartPanelActive(false);
  result->OnSetSettlementPanelActive(true);
  EXPECT_EQ(TextOf(result, "SetActive/ScoreText"), "35");
  EXPECT_EQ(TextOf(result, "SetActive/BestScoreBG/Text"), "20");  // the best as it stood
  EXPECT_EQ(TextOf(result, "SetActive/ComboBG/Text"), "9");
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 35);
  Play(0.5);  // folded open; the encouragement blinks
  auto* word = Part(result, "SetActive/WordText")->GetComponent<ui::Text>();
  EXPECT_LT(word->color.a, 0.6f);
  Tap(Part(result, "SetActive/RestartGameButton"));
  EXPECT_FALSE(result->isOpen);
  EXPECT_EQ(g->Score, 0);
  EXPECT_TRUE(Part(home(), "SetActive")->activeSelf());
  EXPECT_TRUE(home()->startButton()->IsInteractable());
  EXPECT_EQ(TextOf(home(), "SetActive/TopImg/BestScoreText"), "35");
  Play(0.4);
  EXPECT_FALSE(Part(result, "SetActive")->activeSelf());
  EXPECT_EQ(result->transform()->localPosition(), Vector3(9999.0f));
  // And the next run starts from there.
  TapStart();
  EXPECT_TRUE(Part(running(), "SetActive")->activeSelf());
}

}  // namespace
