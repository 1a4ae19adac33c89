// What entering each trigger does.
#include <set>

#include "CarTestRig.hpp"
#include "audio/AudioManager.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/Material.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "ui/endless/DiamondPanel.hpp"

using namespace engine;
using namespace cartest;

namespace {
// Drives the controller's trigger rules without the physics finding any overlap: the tests pass a
// collider straight to OnTriggerEnter, in the order a car would meet the gates. The curve is built
// without walls and supplies the real child objects, which some rules look up from the trigger.
class CarRulesTest : public CarFixture {
 protected:
  void SetUp() override {
    CarFixture::SetUp();
    Application::SetPersistentDataPath(std::filesystem::temp_directory_path().string());
    PlayerPrefs::SetInt("Music", 1);
    audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    GameObject::Create("TrackEffect")->AddComponent<TrackEffect>();
    MakeCar();
    TrackBuilder b;
    b.walls = false;
    curve = b.Curve(true, 90.0f);
  }
  // The name must match a child of the curve exactly, including the spelling of ComboPoin1.
  Collider* Gate(const char* name) { return curve->transform()->Find(name)->gameObject()->GetComponent<Collider>(); }
  void Enter(const char* name) { ctl->OnTriggerEnter(Gate(name)); }
  void Enter(GameObject* o) { ctl->OnTriggerEnter(o->GetComponent<Collider>()); }
  // Takes the names of the sounds recorded since the previous call and then clears the record, so
  // a test calls it once beforehand to drop older sounds. A sound played twice appears once in the
  // set.
  std::set<std::string> SoundsSinceLast() {
    std::set<std::string> s;
    for (auto& [k, v] : audio->Sound) s.insert(k);
    audio->Sound.clear();
    return s;
  }
  AudioManager* audio = nullptr;
  GameObject* curve = nullptr;
};
}  // namespace

// Only a release between the two gates costs the perfect turn; after the second gate it is already
// earned.
TEST_F(CarRulesTest, ReleasingBetweenTheGatesLosesThePerfectTurn) {
  struct Case {
    const char* what;
    bool releaseBetween, releaseAfter;
    int combo;
  } cases[] = {{"held through", false, false, 1}, {"let go between the gates", true, false, 0},
               {"let go after the second gate", false, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Global::Instance()->Combo = 0;
    Hold();
    // A frame has to run after each change of the button so that the controller sees it before the
    // next gate.
    Frame();
    Enter("ComboPoin1");
    if (c.releaseBetween) {
      Release();
      Frame();
    }
    Enter("ComboPoint2");
    if (c.releaseAfter) {
      Release();
      Frame();
    }
    Enter("SwingPoint");
    EXPECT_EQ(Global::Instance()->Combo, c.combo);
    // The exit clears both gate flags, so the next curve has to earn them anew.
    EXPECT_FALSE(ctl->isCombo1 || ctl->isCombo2);
    Release();
    Frame();
  }
}

// Neither Hold nor Release is called here: passing both gates with no release in between is enough
// for a perfect turn.
TEST_F(CarRulesTest, ThirdPerfectTurnStartsFeverWithTheFeverSoundOnly) {
  int scaleEffects = 0, stops = 0;
  TrackHooks::Get().curveScaleEffect = [&] { ++scaleEffects; };
  TrackHooks::Get().stopAllCurveScaleEffect = [&] { ++stops; };
  const std::string combo = "17_combo瞬间1Robotic Servo Notifcation", fever = "18_COMBO-Noir Blvd - OUTRO";
  // One entry per turn: the combo sound alone twice, the fever sound in its place on the third,
  // then both while fever lasts.
  const std::set<std::string> expected[] = {{combo}, {combo}, {fever}, {combo, fever}, {combo, fever}};
  for (int turn = 0; turn < 5; ++turn) {
    SCOPED_TRACE(turn + 1);
    SoundsSinceLast();
    Enter("ComboPoin1");
    Enter("ComboPoint2");
    EXPECT_EQ(SoundsSinceLast(), expected[turn]);
    EXPECT_EQ(ctl->isFeverModel, turn >= 2);
    Enter("SwingPoint");
  }
  // The scale effect starts once with fever and is not started again by turns four and five.
  EXPECT_EQ(scaleEffects, 1);
  EXPECT_EQ(Global::Instance()->CurMaxCombo, 5);
  // A curve without a perfect turn ends the combo and fever.
  Enter("ComboPoin1");
  // The second gate is skipped, so the exit finds an incomplete pair.
  Enter("SwingPoint");
  EXPECT_EQ(Global::Instance()->Combo, 0);
  EXPECT_FALSE(ctl->isFeverModel);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Global::Instance()->CurMaxCombo, 5);
}

TEST_F(CarRulesTest, NoPerfectTurnDuringTheTutorial) {
  ctl->isShowGuidance = true;
  // Starting from 2, one more perfect turn would reach the 3 that starts fever; the exit resets
  // the combo to 0 instead.
  Global::Instance()->Combo = 2;
  Enter("ComboPoin1");
  Enter("ComboPoint2");
  EXPECT_FALSE(ctl->isCombo2);
  Enter("SwingPoint");
  EXPECT_EQ(Global::Instance()->Combo, 0);
}

TEST_F(CarRulesTest, ColourChangesAtTheScorePointsOfEveryFifteenthCurveNeverFirstToZero) {
  // The colour is drawn at random, so the rule is tried with thirty seeds, each starting from
  // cleared counters.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Global* g = Global::Instance();
    g->SetRandomSeed(seed);
    g->EndlessPassCurveNum = 0;
    ctl->lastColorId = 0;
    LogCapture log;
    std::vector<int> changedAt;
    int firstId = -1;
    // Going on to 46 also shows that the curve right after a change keeps the colour.
    for (int curve = 1; curve <= 46; ++curve) {
      // The turn point counts the curve, and the score point then tests that count, so the order
      // matters.
      Enter("TurnPoint");
      // Dropping what the turn point logged makes sure that a match comes from the score point.
      log.Clear();
      Enter("ScorePoint");
      if (log.Contains("改变赛道的颜色id:")) {
        changedAt.push_back(curve);
        // The -1 start value marks that no change has been seen, so later changes do not overwrite
        // the first id.
        if (firstId < 0) firstId = g->CurColorId;
      }
    }
    EXPECT_EQ(changedAt, (std::vector<int>{15, 30, 45}));
    EXPECT_NE(firstId, 0);
    // No game manager runs fades here, so the number signs take the scheme's light at once.
    TrackEffect* effect = TrackEffect::Instance();
    ASSERT_TRUE(effect->numColorMat);
    EXPECT_EQ(effect->numColorMat->GetColor(), effect->languangColorList[g->CurColorId].ToVec4());
  }
}

TEST_F(CarRulesTest, ScoreWithoutPerfectTurnsCountsCurvesSinceTheLastPerfectTurn) {
  Global* g = Global::Instance();
  g->ScoreWithoutPrefectTurns = 0;
  const struct {
    int combo;
    // With combo 0 the count grows by one; a combo above 0 sets it back to 0, giving 1, 2, 3, 0,
    // 1.
    int expected;
  } steps[] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {0, 1}};
  for (const auto& s : steps) {
    g->Combo = s.combo;
    Enter("ScorePoint");
    EXPECT_EQ(g->ScoreWithoutPrefectTurns, s.expected);
  }
  // Each of the five score points adds one to the score, whatever the combo.
  EXPECT_EQ(g->Score, 5);
}

TEST_F(CarRulesTest, LevelUpPaysBothDiamondKeysAndBoostsUntilTheNextStraightOrSlowDown) {
  Global* g = Global::Instance();
  g->LevelUpCoinNum = 35;
  g->TargetMoveSpeed = 4.2f;
  PlayerPrefs::SetInt("diamond", 10);
  PlayerPrefs::SetInt("cumulativeDiamond", 100);
  // The -1 stays in place for as long as the removal hook has not been called.
  int destroyed = -1, laid = 0;
  TrackHooks::Get().trackDestoryMethod = [&](int t) { destroyed = t; };
  TrackHooks::Get().startTrackSpawnMethod = [&] { ++laid; };
  GameObject* up = Trigger("LevelUpPoint", "LevelUpPoint", nullptr, Vector3(0, 0, 40), 0, Vector3(1));
  GameObject* straight = Trigger("StraightPoint", "StraightPoint", nullptr, Vector3(0, 0, 50), 0, Vector3(1));
  GameObject* reduce = Trigger("SpeedReducePoint", "SpeedReducePoint", nullptr, Vector3(0, 0, 60), 0, Vector3(1));
  Enter(up);
  // The level's 35 coins go to both keys: 10 + 35 = 45 here and 100 + 35 = 135 below.
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 45);
  EXPECT_EQ(PlayerPrefs::GetInt("cumulativeDiamond"), 135);
  EXPECT_FLOAT_EQ(g->MoveSpeed, 23.0f);
  EXPECT_TRUE(ctl->isGobackToRoad);
  Enter(straight);
  // The straight point ends the boost by putting the target speed back and stopping the pull to
  // the line.
  EXPECT_FLOAT_EQ(g->MoveSpeed, 4.2f);
  EXPECT_FALSE(ctl->isGobackToRoad);
  Enter(up);
  LogCapture log;
  g->TrackDestoryNum = 0;
  Enter(reduce);  // nothing counted for removal: logged, the next level is laid all the same
  EXPECT_FLOAT_EQ(g->MoveSpeed, 4.2f);
  EXPECT_TRUE(log.Contains("错误！！！销毁的路段数不可能为空的"));
  EXPECT_EQ(destroyed, -1);
  EXPECT_EQ(laid, 1);
  g->TrackDestoryNum = 6;
  Enter(reduce);
  // With a count above zero the hook runs, and it receives 1, not the count of 6.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(laid, 2);
  // The boost pulls the car onto the level-up line along world z only.
  Enter(up);
  g->IsStartGame = true;
  car->transform()->SetPosition(Vector3(0.3f, 0, 39.0f));
  car->transform()->SetEulerAngles(Vector3(0, 90, 0));
  // Both speeds are zero so that the step adds no travel along the heading, which is +x, and only
  // the pull can move the car.
  ctl->MoveSpeed = 0.0f;
  g->MoveSpeed = 0.0f;
  Steps(1);
  // One step closes a tenth of the gap to the trigger at z = 40, so 39 becomes 39.1.
  EXPECT_NEAR(CarPos().z, 39.0f + (40.0f - 39.0f) * 0.1f, 1e-4f);
  EXPECT_NEAR(CarPos().x, 0.3f, 1e-5f);
}

TEST_F(CarRulesTest, PickupsVanishAndAddNoDiamonds) {
  PlayerPrefs::SetInt("diamond", 7);
  GameObject* heart = Trigger("Heart", "HeartPoint", nullptr, Vector3(0, 0, 5), 0, Vector3(1));
  GameObject* gem = Trigger("Gem", "Diamond", nullptr, Vector3(0, 0, 6), 0, Vector3(1));
  // These references turn empty when their object is destroyed, which makes them fit to test after
  // the frame.
  Ref<GameObject> h = heart, d = gem;
  Enter(heart);
  Enter(gem);
  Frame();
  EXPECT_FALSE(h);
  EXPECT_FALSE(d);
  EXPECT_EQ(Global::Instance()->Heart, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 7);
}

TEST_F(CarRulesTest, TurnPointCountsTheCurveAndFindsItsExit) {
  // Emptied first, so that the exit found below must come from entering the turn point.
  ctl->swingPointObj.Reset();
  Enter("TurnPoint");
  EXPECT_EQ(Global::Instance()->EndlessPassCurveNum, 1);
  EXPECT_EQ(ctl->swingPointObj.Get(), curve->transform()->Find("SwingPoint")->gameObject());
  EXPECT_EQ(ctl->comboExplodeObj.Get(), curve->transform()->GetChild(1)->GetChild(1)->gameObject());
  EXPECT_GE(ctl->piaoyiSoundsNum, 0);
  // The range 0 to 8 covers the indexes of the nine drift sounds the controller lists at its
  // start.
  EXPECT_LE(ctl->piaoyiSoundsNum, 8);
}

// The tutorial, from the first curve to its end.
TEST_F(CarRulesTest, TutorialFreezesOnReleaseInACurveAndEndsOnceWithItsEvent) {
  auto* panel = GameObject::Create("DiamondPanel")->AddComponent<DiamondPanel>();
  // Both stored marks go back to unfinished, because the controller's progress through the
  // tutorial is read from them below.
  PlayerPrefs::SetInt("showGuidance_TapAndHolo", 0);
  PlayerPrefs::SetInt("showGuidance_KeepHoloing", 0);
  QIVADHelper::Instance()->SetEnvReady(true);
  // Earlier events are dropped so that the count at the end covers this test alone.
  QIVAnalytics::ClearSent();
  ctl->isShowGuidance = true;
  Enter("TurnPoint");  // not holding: the tap-and-hold hint stops time
  EXPECT_TRUE(panel->tapAndHoloShown);
  EXPECT_EQ(Time::timeScale, 0.0f);
  // Set by hand because the car does not drive here; a release has to happen inside an armed curve
  // to bring up the next hint.
  ctl->canTurn = true;
  Hold();
  // Frames still handle the button at time scale 0, which is how a press can end the pause.
  Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("showGuidance_TapAndHolo"), 1);
  EXPECT_FALSE(panel->tapAndHoloShown);
  EXPECT_EQ(Time::timeScale, 1.0f);
  Release();
  Frame();
  EXPECT_TRUE(panel->keepHoloingShown);  // let go inside the curve
  EXPECT_EQ(Time::timeScale, 0.0f);
  Hold();
  Frame();
  EXPECT_FALSE(panel->keepHoloingShown);
  EXPECT_EQ(Time::timeScale, 1.0f);
  ctl->isCloseKeepHoloing = true;  // reached the exit while holding
  LogCapture log;
  Frame();
  EXPECT_TRUE(panel->releaseNowShown);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(log.Contains("应该放手，此时应该暂停"));
  Release();
  Frame();
  // The extra frame after the end gives a repeated event the chance to show up in the count below.
  Frame();
  EXPECT_FALSE(ctl->isShowGuidance);
  EXPECT_EQ(PlayerPrefs::GetInt("showGuidance_KeepHoloing"), 1);
  EXPECT_EQ(Time::timeScale, 1.0f);
  int sent = 0;
  // The comparison adds 1 for each event of that name and 0 for others.
  for (const auto& e : QIVAnalytics::Sent()) sent += e.name == "00024 Finish Teaching Times";
  EXPECT_EQ(sent, 1);
  QIVADHelper::Instance()->SetEnvReady(false);
  // A later start of the controller knows the tutorial is done.
  EXPECT_EQ(PlayerPrefs::GetInt("showGuidance_KeepHoloing"), 1);
}
