// The achievement list in the run world: progress from the stored records, the one current
// achievement, skipping by diamonds or advert presses, claiming, the save, and the way in from
// the home screen and back.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ScreensWorld.hpp"
#include "achievements/AchievementItem.hpp"
#include "achievements/AchievementPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Fixture for tests that reach the panel through its singleton and the records through Global. As
// the checks below read it, a record's status is 0 while it waits, 1 when it is the current one, 2
// once skipped, 3 when met and claimable, and 4 after the claim. A test that puts in its own
// records does so through UseList, so that rows and records stay in step.
class AchievementPanelTest : public ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    Play(0.4);
  }
  static AchievementPanel* panel() { return AchievementPanel::Instance(); }
  // Returns the live list by reference, so assigning to it in UseList changes what the panel
  // itself works on.
  static std::vector<std::shared_ptr<AchievementClass>>& list() { return Global::Instance()->AchievementClassList; }
  // Replace the shipped list by a small one of our own and bind the rows to it again.
  void UseList(std::vector<std::shared_ptr<AchievementClass>> records) {
    // The list must be replaced before InitAchievementList runs, since that call binds each row to
    // the record at its index. Without it the rows would still hold the old records.
    list() = std::move(records);
    panel()->InitAchievementList();
  }
  // The defaults give a waiting record priced at 5 diamonds that pays 10. For UnlockType::adv the
  // same cost field is the number of advert presses needed.
  static std::shared_ptr<AchievementClass> Make(int id, LabelType label, bool cumulative, int condition,
                                                UnlockType unlock = UnlockType::diamond, int cost = 5,
                                                int reward = 10, int status = 0) {
    auto a = std::make_shared<AchievementClass>();
    a->SetId(id);
    a->SetLabeType(label);
    a->SetIsShowCumulative(cumulative);
    a->SetCondition(condition);
    a->SetDescirbe("goal " + std::to_string(id));
    a->SetUnlockType(unlock);
    a->SetUnlockCost(cost);
    a->SetRewardDiamond(reward);
    a->SetStatus(status);
    return a;
  }
  // The index is a position in the list, counted from 0, not a record's id. at() throws when it is
  // out of range.
  GameObject* Row(int i) { return panel()->achievementItemGOList.at(i).Get()->gameObject(); }
  std::string RowText(int i, const char* path) { return TextOf(Row(i)->GetComponent<AchievementItem>(), path); }
  // Uses activeInHierarchy, so a part counts as shown only while every parent is active too; tests
  // therefore open the panel first. A path that finds nothing also gives false.
  bool RowShows(int i, const char* path) {
    Transform* t = Row(i)->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  // Reads the save back from disk. A missing or empty file gives an empty array, so a size check
  // fails plainly, while malformed text makes parse throw.
  nlohmann::json SavedList() {
    std::ifstream in(dataDir / "AchievementJson.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str().empty() ? nlohmann::json::array() : nlohmann::json::parse(s.str());
  }
};

TEST_F(AchievementPanelTest, ShippedListHasARowForEveryRecordBoundInOrder) {
  ASSERT_TRUE(panel());
  const auto& records = list();
  // Without this an empty list would pass, because the loop below would have nothing to check.
  ASSERT_FALSE(records.empty());
  ASSERT_EQ(panel()->achievementItemGOList.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    AchievementItem* item = panel()->achievementItemGOList[i].Get();
    ASSERT_TRUE(item);
    // Compares shared pointers, so the row must hold the very same record and not an equal copy.
    // Status changes then reach both.
    EXPECT_EQ(item->_achievement, records[i]);
    EXPECT_EQ(item->_id, static_cast<int>(i));
  }
}

// A record just below, at and above each label type's condition, read from the key that label
// compares; a label paired with the wrong cumulative flag is never met.
TEST_F(AchievementPanelTest, ProgressComesFromTheStoredRecordOfEachLabelType) {
  struct Case {
    LabelType label;
    bool cumulative;
    const char* key;
  };
  // Two labels read consecutivePerfectTurns and differ in their cumulative flag, and
  // cumulativeScore reads bestScore, so the key can't be worked out from the label's name.
  const Case cases[] = {
      {LabelType::scoreInSingleRound, false, "scoreInSingleRound"},
      {LabelType::cumulativeScore, true, "bestScore"},
      {LabelType::consecutivePerfectTurns, false, "consecutivePerfectTurns"},
      {LabelType::feverMode, true, "feverMode"},
      {LabelType::cumulativeDiamond, true, "cumulativeDiamond"},
      {LabelType::cumulativePerfectTurns, true, "consecutivePerfectTurns"},
      {LabelType::exactilyScore, false, "exactilyScore"},
      {LabelType::scoreWithoutPerfectTurns, false, "scoreWithoutPerfectTurns"},
  };
  for (const Case& c : cases) {
    for (int value : {49, 50, 51}) {
      SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(value));
      // Clears the value left by the previous pass, so that only the key under test can meet the
      // condition.
      PlayerPrefs::DeleteAll();
      PlayerPrefs::SetInt(c.key, value);
      auto a = Make(1, c.label, c.cumulative, 50);
      // Starting at -1 shows whether ConditionMet really wrote both results.
      int had = -1, need = -1;
      EXPECT_EQ(AchievementItem::ConditionMet(*a, &had, &need), value >= 50);
      // The reported progress is capped at the condition: 49 stays 49, while 50 and 51 both give
      // 50.
      EXPECT_EQ(had, std::min(value, 50));
      EXPECT_EQ(need, 50);
      auto wrong = Make(2, c.label, !c.cumulative, 50);
      EXPECT_FALSE(AchievementItem::ConditionMet(*wrong));
    }
  }
}

// With a best score of 500 the goals 100 to 400 are met and 900 is not. Statuses 0 and 1 move to
// 3, 2 and 4 stay as they are, and the last record becomes current because the former current one
// is now claimable.
TEST_F(AchievementPanelTest, ARedrawMakesMetAchievementsClaimableButKeepsSkippedAndClaimedOnes) {
  PlayerPrefs::SetInt("bestScore", 500);
  UseList({Make(1, LabelType::cumulativeScore, true, 100, UnlockType::diamond, 5, 10, 0),
           Make(2, LabelType::cumulativeScore, true, 200, UnlockType::diamond, 5, 20, 1),
           Make(3, LabelType::cumulativeScore, true, 300, UnlockType::diamond, 5, 30, 2),
           Make(4, LabelType::cumulativeScore, true, 400, UnlockType::diamond, 5, 40, 4),
           Make(5, LabelType::cumulativeScore, true, 900, UnlockType::diamond, 5, 50, 0)});
  panel()->OnSetAchievementPanelActive(true);
  Play(1.0);
  EXPECT_EQ(list()[0]->Status(), 3);
  EXPECT_EQ(list()[1]->Status(), 3);
  EXPECT_EQ(list()[2]->Status(), 2);
  EXPECT_EQ(list()[3]->Status(), 4);
  EXPECT_EQ(list()[4]->Status(), 1);  // the first neither skipped, claimable nor claimed
  // Need over need once the record passes the goal, the record itself below it.
  EXPECT_EQ(RowText(0, "Cumulative/HadText"), "100");
  EXPECT_EQ(RowText(0, "Cumulative/NeedText"), "100");
  EXPECT_EQ(RowText(4, "Cumulative/HadText"), "500");
  EXPECT_EQ(RowText(4, "Cumulative/NeedText"), "900");
  EXPECT_TRUE(RowShows(0, "UnlockBG/ClamButton"));
  EXPECT_FALSE(RowShows(3, "UnlockBG/ClamButton"));
  EXPECT_TRUE(RowShows(3, "UnlockBG/FinishStatus"));
  EXPECT_TRUE(RowShows(2, "SkipBG"));
  // The unlock type picks the button: a diamond price shows the cost button and hides the advert
  // one.
  EXPECT_TRUE(RowShows(4, "ToBeUnlockBG/CostDiamondButton"));
  EXPECT_FALSE(RowShows(4, "ToBeUnlockBG/WatchAdvButton"));
  // This text carries the price with a minus sign, not the player's balance.
  EXPECT_EQ(RowText(4, "ToBeUnlockBG/CostDiamondButton/HadDiamondText"), "-5");
  EXPECT_EQ(RowText(4, "DiamondText"), "+50");
  // The row at index 2 shows 3, which is both its record's id and its index plus one.
  EXPECT_EQ(RowText(2, "SkipBG/Text"), "3");
}

TEST_F(AchievementPanelTest, ClaimingPaysOnlyThatRewardOnceAndSaves) {
  PlayerPrefs::SetInt("bestScore", 500);
  PlayerPrefs::SetInt("diamond", 7);
  UseList({Make(1, LabelType::cumulativeScore, true, 100, UnlockType::diamond, 5, 10),
           Make(2, LabelType::cumulativeScore, true, 200, UnlockType::diamond, 5, 20)});
  panel()->OnSetAchievementPanelActive(true);
  Play(1.0);
  // Both rows are claimable here, so a balance of 7 + 20 = 27 proves that the first row's 10 was
  // not paid as well.
  Tap(Row(1)->transform()->Find("UnlockBG/ClamButton")->gameObject());
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 27);
  EXPECT_EQ(list()[1]->Status(), 4);
  EXPECT_EQ(list()[0]->Status(), 3);
  // Created after the first claim, so the message found below can only come from the second.
  LogCapture logs;
  panel()->OnExecuteAchievement(1);  // a second claim of the same one
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 27);
  EXPECT_TRUE(logs.Contains("错误！！！处理的成就状态不存在"));
  // One more frame runs before the file is read, which allows for a save not written within the
  // claim itself.
  Frame();
  const nlohmann::json saved = SavedList();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1]["status"], 4);
  EXPECT_EQ(saved[0]["status"], 3);
}

TEST_F(AchievementPanelTest, SkippingByDiamondsNeedsTheWholePrice) {
  // One below, exactly at and one above the price of 5. The list is rebuilt on each pass, since a
  // successful skip changes both statuses.
  for (int diamonds : {4, 5, 6}) {
    SCOPED_TRACE(diamonds);
    PlayerPrefs::SetInt("diamond", diamonds);
    UseList({Make(1, LabelType::scoreInSingleRound, false, 100, UnlockType::diamond, 5, 10, 1),
             Make(2, LabelType::scoreInSingleRound, false, 200, UnlockType::diamond, 5, 10, 0)});
    LogCapture logs;
    // Takes the row index and acts on that record's status: a current one is bought off, whereas a
    // claimed one, as in the test above, only logs an error.
    panel()->OnExecuteAchievement(0);
    if (diamonds < 5) {
      EXPECT_TRUE(logs.Contains("钻石不够，无法解锁该成就"));
      EXPECT_EQ(list()[0]->Status(), 1);
      EXPECT_EQ(list()[1]->Status(), 0);
      EXPECT_EQ(PlayerPrefs::GetInt("diamond"), diamonds);
    } else {
      EXPECT_EQ(list()[0]->Status(), 2);
      EXPECT_EQ(list()[1]->Status(), 1);  // the next one is current
      EXPECT_EQ(PlayerPrefs::GetInt("diamond"), diamonds - 5);
      EXPECT_TRUE(logs.Contains("花钱解锁的成就00019：1"));
    }
  }
}

TEST_F(AchievementPanelTest, AdvertPressesCountUpThenTheRowGreysAndTheSkippedOneNeverPays) {
  // Starting from zero makes a payment of any size visible in the last check.
  PlayerPrefs::SetInt("diamond", 0);
  UseList({Make(1, LabelType::scoreInSingleRound, false, 100, UnlockType::adv, 3, 10, 1),
           Make(2, LabelType::scoreInSingleRound, false, 900, UnlockType::adv, 3, 10, 0)});
  panel()->OnSetAchievementPanelActive(true);
  Play(1.0);
  GameObject* watch = Row(0)->transform()->Find("ToBeUnlockBG/WatchAdvButton")->gameObject();
  EXPECT_FALSE(RowShows(0, "ToBeUnlockBG/CostDiamondButton"));
  EXPECT_EQ(RowText(0, "ToBeUnlockBG/WatchAdvButton/NeedAdvText"), "3");
  Tap(watch);
  EXPECT_EQ(RowText(0, "ToBeUnlockBG/WatchAdvButton/HadAdvText"), "1");
  Tap(watch);
  EXPECT_EQ(RowText(0, "ToBeUnlockBG/WatchAdvButton/HadAdvText"), "2");
  EXPECT_EQ(list()[0]->Status(), 1);
  // The third press reaches the cost of 3, so the record is skipped and the next becomes current
  // at once, with no reopening of the panel.
  Tap(watch);
  EXPECT_EQ(list()[0]->Status(), 2);
  EXPECT_TRUE(RowShows(0, "SkipBG"));
  EXPECT_EQ(list()[1]->Status(), 1);
  // Its goal met later, the skipped achievement stays skipped and pays nothing.
  PlayerPrefs::SetInt("scoreInSingleRound", 150);
  panel()->OnRefreshAchievementPanel();
  EXPECT_EQ(list()[0]->Status(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 0);
}

// A refresh turns the met record from 1 to 3 but does not choose a successor; showing the panel
// does. Skipping differs, as it moves the current place on immediately.
TEST_F(AchievementPanelTest, AMetCurrentAchievementHandsOverAtTheNextShowing) {
  UseList({Make(1, LabelType::scoreInSingleRound, false, 100, UnlockType::diamond, 5, 10, 1),
           Make(2, LabelType::scoreInSingleRound, false, 900, UnlockType::diamond, 5, 10, 0)});
  PlayerPrefs::SetInt("scoreInSingleRound", 120);
  panel()->OnRefreshAchievementPanel();
  EXPECT_EQ(list()[0]->Status(), 3);
  EXPECT_EQ(list()[1]->Status(), 0);  // for a moment no achievement is current
  panel()->OnSetAchievementPanelActive(true);
  EXPECT_EQ(list()[1]->Status(), 1);
}

TEST_F(AchievementPanelTest, HomeOpensTheListAndItsCloseButtonGoesBackHome) {
  GameObject* button = Part(StartPanel::Instance(), "SetActive/BottomButton/AchievementButton");
  Tap(button);
  // Lets the change of screen run before the checks, which expect one screen to be shown and the
  // other hidden.
  Play(1.0);
  EXPECT_TRUE(panel()->IsContentActive());
  EXPECT_FALSE(StartPanel::Instance()->IsShown());
  Tap(Part(panel(), "SetActive/CloseButton"));
  Play(1.5);
  EXPECT_FALSE(panel()->IsContentActive());
  EXPECT_TRUE(StartPanel::Instance()->IsShown());
}

}  // namespace
