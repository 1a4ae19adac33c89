// The generator on the real pieces: recipes, signs, the new-best marker, the level cycle,
// removal, hearts, the fever pulse and the level mode entry points.
#include <string>
#include <vector>

#include "TrackFixture.hpp"
#include "core/PrefsTags.hpp"
#include "engine/physics/Collider.hpp"
#include "track/ResMgr.hpp"
#include "ui/level/CheckPointPanel.hpp"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Runs the track generator against real prefabs and then reads what it left in the scene, in
// trackQueue and in the Global singleton. A test usually swaps in its own recipe, asks for it by
// number, and walks the queue, where an entry holds either a curve with its straights, a level-up
// piece or an end piece. Pieces are joined through child 0 of the piece before, and lastTransform
// remembers where the chain stops. Since Global and the queue carry over between passes of a loop,
// repeated cases begin with TrackDestoryMethod(2), the full removal. Handles to removed objects
// are read only after a frame has run.
class TrackSpawnTest : public TrackTest {
 protected:
  // Replaces the shipped recipes with one made for the test.
  void Recipe(int num, std::vector<TrackJsonTrackType> steps, bool level = false) {
    // Endless runs and levels look their recipes up in separate lists, so the flag has to match
    // the spawn method the test calls. Clearing first leaves num as the one number that can be
    // found.
    auto& list = level ? Global::Instance()->CheckPointTrackJsonDataList : Global::Instance()->TrackJsonDataList;
    list.clear();
    list.emplace_back(num, std::move(steps));
  }
  static std::string BaseName(const Ref<GameObject>& go) {
    std::string n = go->name;
    return n;
  }
  // The digits of a sign, in reading order.
  static std::vector<GameObject*> Digits(GameObject* sign) {
    std::vector<GameObject*> out;
    for (int i = 0; i < sign->transform()->childCount(); ++i) out.push_back(sign->transform()->GetChild(i)->gameObject());
    return out;
  }
};

TEST_F(TrackSpawnTest, StraightCountsPickTheirPieces) {
  struct Case {
    int straightNum;
    std::vector<std::string> pieces;
  } cases[] = {
      {4, {"Model_Track_04"}},
      {2, {"Model_Track_01", "Model_Track_01"}},
      {7, std::vector<std::string>(7, "Model_Track_01")},
      {3, {"Model_Track_03"}},
      {5, {"Model_Track_05"}},
      {1, {"Model_Track_01"}},
  };
  // A count does not always become that many unit pieces: 3, 4 and 5 each come as one long piece,
  // while 2 and 7 are built from two and seven copies of Model_Track_01.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.straightNum);
    // Without the full removal the entry of the previous case would still be queued and the size
    // check of 1 below would fail from the second case on.
    spawn->TrackDestoryMethod(2);
    spawn->DoCurveTrackSpawnMethod(Global::TrackType::curve90_01_right, c.straightNum);
    ASSERT_EQ(spawn->trackQueue.size(), 1u);
    const TrackData& e = spawn->trackQueue.back();
    std::vector<std::string> names;
    for (const auto& s : e.straightTrack) names.push_back(s->name);
    EXPECT_EQ(names, c.pieces);
    // Each straight hangs on the one before; the last one is where the next piece goes.
    GameObject* prev = e.curveObj.Get();
    // prev starts at the curve and moves along one straight at a time, so a count of 7 gives seven
    // joints to check, the first being curve to straight.
    for (const auto& s : e.straightTrack) {
      EXPECT_NEAR(glm::distance(s->transform()->position(), prev->transform()->GetChild(0)->position()), 0.0f, 1e-4f);
      prev = s.Get();
    }
    // This is the join for the next curve. If it still named the curve or an earlier straight, the
    // next piece would be laid over road that already exists.
    EXPECT_EQ(spawn->lastTransform.Get(), prev);
  }
}

TEST_F(TrackSpawnTest, NoStraightsLogsAndTwoCurvesTouch) {
  engine::LogCapture log;
  // A count of 0 is reported but does not stop the laying: the curve is still queued, with an
  // empty straightTrack.
  spawn->DoCurveTrackSpawnMethod(Global::TrackType::curve90_01_left, 0);
  EXPECT_TRUE(log.Contains("错误！！！直道个数不可能为0"));
  spawn->DoCurveTrackSpawnMethod(Global::TrackType::curve180_01_right, 0);
  ASSERT_EQ(spawn->trackQueue.size(), 2u);
  GameObject* first = spawn->trackQueue[0].curveObj.Get();
  GameObject* second = spawn->trackQueue[1].curveObj.Get();
  EXPECT_TRUE(spawn->trackQueue[0].straightTrack.empty());
  EXPECT_NEAR(glm::distance(second->transform()->position(), first->transform()->GetChild(0)->position()), 0.0f, 1e-4f);
  // Position alone would accept a curve that starts in the right place but points the wrong way.
  // Both forwards have unit length, so a dot product of 1 means the same heading.
  EXPECT_NEAR(glm::dot(second->transform()->forward(), first->transform()->GetChild(0)->forward()), 1.0f, 1e-5f);
  // The first curve hangs on the start piece.
  EXPECT_NEAR(glm::distance(first->transform()->position(),
                            spawn->startTransform->transform()->GetChild(0)->position()), 0.0f, 1e-4f);
}

TEST_F(TrackSpawnTest, MisspeltOrMissingCurveNamesRepeatThePreviousType) {
  // "90X" has no step before it and comes out as the left 90. The empty name repeats 180R, and the
  // lower-case "270l_d" is not recognised either, so it repeats the 270L_D before it.
  Recipe(900, {{"90X", 1}, {"180R", 1}, {"", 1}, {"270L_D", 1}, {"270l_d", 1}});
  spawn->TrackSpawnMethod3(900);
  std::vector<std::string> names;
  for (const auto& e : spawn->trackQueue) names.push_back(e.curveObj->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Model_Curve_90_01_L", "Model_Curve_180_01_R", "Model_Curve_180_01_R",
                                             "Model_Curve_270_01_L_D", "Model_Curve_270_01_L_D"}));
  // Steps with an unreadable name count like the others, so five steps give five curves and five
  // entries to remove later.
  EXPECT_EQ(Global::Instance()->CurLevelCurveNum, 5);
  EXPECT_EQ(Global::Instance()->TrackDestoryNum, 5);
}

TEST_F(TrackSpawnTest, UnknownRecipeAndEmptyLevelsAreLogged) {
  engine::LogCapture log;
  spawn->TrackSpawnMethod3(12345);
  EXPECT_TRUE(log.Contains("错误！！！你输入了不存在的预制赛道编号"));
  EXPECT_TRUE(spawn->trackQueue.empty());
  spawn->CheckPointTrackSpawnMethod(12345);
  EXPECT_TRUE(log.Contains("错误！！！输入错误的关卡预制赛道编号，无法加载"));
  EXPECT_TRUE(spawn->trackQueue.empty());  // no end piece either
  // With no level records there is nothing to take a recipe number from, so the call has to stop
  // at the log and leave the queue empty.
  Global::Instance()->LevelJsonDataList.clear();
  spawn->StartTrackSpawnMethod();
  EXPECT_TRUE(log.Contains("错误！！！关卡信息不可能为空！"));
  EXPECT_TRUE(spawn->trackQueue.empty());
  // A chain without a previous piece cannot go on.
  Global::Instance()->IsStartTrackSplicing = true;
  // IsStartTrackSplicing says a chain is under way while lastTransform is empty, so there is no
  // piece to join to.
  spawn->lastTransform.Reset();
  // A curve that could not be laid must not use up a sign number, or the numbers on the road would
  // skip one.
  const int before = Global::Instance()->TrackNum;
  spawn->DoCurveTrackSpawnMethod(Global::TrackType::curve90_01_left, 1);
  EXPECT_TRUE(log.Contains("错误！！！ 上次赛道信息未保存成功"));
  EXPECT_TRUE(spawn->trackQueue.empty());
  EXPECT_EQ(Global::Instance()->TrackNum, before);
  // Types outside the curves lay nothing.
  spawn->DoCurveTrackSpawnMethod(Global::TrackType::track_01, 1);
  EXPECT_TRUE(spawn->trackQueue.empty());
}

TEST_F(TrackSpawnTest, NewBestMarkerOnTheCurveThatBeatsTheBestScoreInEndlessOnly) {
  struct Case {
    int best;
    Global::GameType mode;
    bool level;
    int markedCurve;  // 0: none
  } cases[] = {
      {12, Global::GameType::EndlessMode, false, 13},
      {0, Global::GameType::EndlessMode, false, 0},
      {3, Global::GameType::CheckPointModel, false, 0},
      {3, Global::GameType::EndlessMode, true, 0},  // a level laid straight after an endless run
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    spawn->TrackDestoryMethod(2);
    // With a best of 12 the thirteenth curve is the first to beat it. A best of 0 gives no marker
    // at all, although curve 1 would already beat it.
    engine::PlayerPrefs::SetInt(PrefsTags::bestScore, c.best);
    Global::Instance()->gameType = c.mode;
    Recipe(1, std::vector<TrackJsonTrackType>(15, TrackJsonTrackType{"90R", 1}), c.level);
    // The last case keeps gameType at EndlessMode and differs only in the method called, so the
    // marker has to depend on how the track is laid as well as on the mode.
    if (c.level) spawn->CheckPointTrackSpawnMethod(1);
    else spawn->TrackSpawnMethod3(1);
    int n = 0;
    for (const auto& e : spawn->trackQueue) {
      // The end piece of a level has a queue entry without a curve. Skipping it keeps n equal to
      // the curve's own number.
      if (!e.curveObj) continue;
      ++n;
      GameObject* marker = e.curveObj->transform()->GetChild(2)->gameObject();
      EXPECT_EQ(marker->GetComponent<engine::BoxCollider>()->enabled(), n == c.markedCurve) << "curve " << n;
    }
    // Proves that the loop really visited all the curves; the cases without a marker would
    // otherwise also pass on an empty queue.
    EXPECT_EQ(n, 15);
  }
}

TEST_F(TrackSpawnTest, SignsAreCentredOnTheirMiddle) {
  struct Case {
    int num;
    std::vector<std::string> digits;
    // Names the point the sign is centred on as a digit and one of its children. For 7 it is child
    // 0 of the only digit; for 25 it is child 1 of the 2, the same point the 5 is attached to.
    int centreDigit, centreChild;
  } cases[] = {
      {7, {"Model_Scene_Number_07"}, 0, 0},
      {25, {"Model_Scene_Number_02", "Model_Scene_Number_05"}, 0, 1},
      {1234, {"Model_Scene_Number_01", "Model_Scene_Number_02", "Model_Scene_Number_03", "Model_Scene_Number_04"}, 2, 1},
      {100, {"Model_Scene_Number_01", "Model_Scene_Number_10", "Model_Scene_Number_10"}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.num);
    GameObject* sign = spawn->TrackNumSpawnMethod(c.num);
    ASSERT_TRUE(sign);
    auto digits = Digits(sign);
    std::vector<std::string> names;
    for (auto* d : digits) names.push_back(d->name);
    // The digit 0 is drawn with Model_Scene_Number_10, so 100 reads 01, 10, 10.
    EXPECT_EQ(names, c.digits);
    // The base sits on the centre point: a sign put on an anchor is centred there.
    Vector3 centre = digits[c.centreDigit]->transform()->GetChild(c.centreChild)->position();
    EXPECT_NEAR(glm::distance(sign->transform()->position(), centre), 0.0f, 1e-4f);
    // Each digit starts at child 1 of the one before it, so the spacing comes from the models and
    // not from a fixed step.
    for (size_t i = 1; i < digits.size(); ++i)
      EXPECT_NEAR(glm::distance(digits[i]->transform()->position(), digits[i - 1]->transform()->GetChild(1)->position()),
                  0.0f, 1e-4f);
  }
  engine::LogCapture log;
  // Five digits are too many. The caller still gets an object, but one without digits, so a null
  // check alone does not reveal the failure.
  GameObject* tooBig = spawn->TrackNumSpawnMethod(10000);
  ASSERT_TRUE(tooBig);
  EXPECT_EQ(tooBig->transform()->childCount(), 0);
  EXPECT_TRUE(log.Contains("错误！！！输入了错误的赛道数字"));
}

TEST_F(TrackSpawnTest, CurveSignsCountTheRunAndReadLeftToRightFacingMinusZ) {
  // Twelve steps make the last sign a two-digit one, which the check of the reading order needs.
  Recipe(1, std::vector<TrackJsonTrackType>(12, TrackJsonTrackType{"90L", 1}));
  spawn->TrackSpawnMethod3(1);
  // TrackSpawnMethod3 lays curves only, with no level-up piece behind them, so the back of the
  // queue is curve 12.
  GameObject* curve12 = spawn->trackQueue.back().curveObj.Get();
  GameObject* numPoint = curve12->transform()->GetChild(1)->GetChild(0)->gameObject();
  ASSERT_EQ(numPoint->transform()->childCount(), 1);
  GameObject* sign = numPoint->transform()->GetChild(0)->gameObject();
  EXPECT_NEAR(glm::distance(sign->transform()->position(), numPoint->transform()->position()), 0.0f, 1e-4f);
  // Eleven left 90s come before this curve, 990 degrees or 270 past two full turns, yet the sign
  // must face world minus z and not follow the curve's own heading.
  EXPECT_NEAR(glm::dot(sign->transform()->forward(), Vector3(0, 0, -1)), 1.0f, 1e-5f);
  auto digits = Digits(sign);
  ASSERT_EQ(digits.size(), 2u);
  EXPECT_EQ(digits[0]->name, "Model_Scene_Number_01");
  // Seen by a car heading +z (right is +x), the first digit is on the left.
  EXPECT_LT(digits[0]->transform()->position().x, digits[1]->transform()->position().x);
  EXPECT_EQ(Global::Instance()->TrackNum, 12);
}

TEST_F(TrackSpawnTest, EndlessLevelsCycleAndRemoveTheLevelBehind) {
  Global* g = Global::Instance();
  // Each record gives the level's number, its speed, the recipes it may use and the coin count for
  // levelling up. Two records are enough to see the list wrap.
  g->LevelJsonDataList = {LevelJsonData(1, 3.5f, {1}, 10), LevelJsonData(2, 4.0f, {2}, 20)};
  g->TrackJsonDataList.clear();
  g->TrackJsonDataList.emplace_back(1, std::vector<TrackJsonTrackType>{{"90R", 1}, {"90L", 2}});
  g->TrackJsonDataList.emplace_back(2, std::vector<TrackJsonTrackType>{{"180L", 1}, {"90R", 1}, {"90L", 1}});
  spawn->TrackDestoryMethod(2);
  spawn->StartTrackSpawnMethod();
  // Level 1: two curves, then its level-up piece.
  ASSERT_EQ(spawn->trackQueue.size(), 3u);
  // Three entries are queued but only two are counted for removal: the level-up piece is left out,
  // so it outlives its own level and the next one can hang on it.
  EXPECT_EQ(g->TrackDestoryNum, 2);
  EXPECT_EQ(spawn->trackQueue.back().levelUpTrack.size(), 1u);
  Ref<GameObject> u1 = spawn->trackQueue.back().levelUpTrack[0];
  Ref<GameObject> level1Curve = spawn->trackQueue.front().curveObj;
  EXPECT_FLOAT_EQ(g->MoveSpeed, 3.5f);
  EXPECT_EQ(g->LevelUpCoinNum, 10);
  // CurLevelNum already points at the record to be laid next, as a zero-based index, so it is 1
  // after the first level.
  EXPECT_EQ(g->CurLevelNum, 1);
  // The slow-down point of U1: level 1 goes, level 2 comes after U1.
  spawn->TrackDestoryMethod(1);
  // Removal comes first because this call moves TrackDestoryNum on from 2 to 4, the count meant
  // for the following removal.
  spawn->StartTrackSpawnMethod();
  Frames(1);
  EXPECT_FALSE(level1Curve);
  EXPECT_TRUE(u1);
  EXPECT_FALSE(spawn->startTransform->activeInHierarchy());
  EXPECT_EQ(g->TrackDestoryNum, 4);  // U1 and the three curves of level 2
  EXPECT_EQ(g->CurLevelNum, 0);      // the list wraps to its first record
  // The first level sets MoveSpeed itself, while a later one is checked through TargetMoveSpeed.
  EXPECT_FLOAT_EQ(g->TargetMoveSpeed, 4.0f);
  EXPECT_EQ(spawn->trackQueue[1].curveObj->name, "Model_Curve_180_01_L");
  EXPECT_NEAR(glm::distance(spawn->trackQueue[1].curveObj->transform()->position(),
                            u1->transform()->GetChild(0)->position()), 0.0f, 1e-4f);
  EXPECT_EQ(g->TrackNum, 5);  // signs keep counting across levels
  // U2's slow-down point: U1 goes with level 2; level 1 comes again.
  spawn->TrackDestoryMethod(1);
  spawn->StartTrackSpawnMethod();
  Frames(1);
  EXPECT_FALSE(u1);
  // The queue held U1, three curves and U2. Taking four from the front leaves U2 there, with level
  // 1 laid again behind it.
  EXPECT_EQ(spawn->trackQueue.front().levelUpTrack.size(), 1u);
  EXPECT_EQ(spawn->trackQueue[1].curveObj->name, "Model_Curve_90_01_R");
  EXPECT_EQ(g->CurLevelNum, 1);
  // A full removal forgets everything and the next curve starts again at 1 on the start piece.
  Ref<GameObject> any = spawn->trackQueue.back().levelUpTrack[0];
  spawn->TrackDestoryMethod(2);
  Frames(1);
  EXPECT_FALSE(any);
  EXPECT_TRUE(spawn->trackQueue.empty());
  EXPECT_FALSE(spawn->lastTransform);
  EXPECT_FALSE(g->IsStartTrackSplicing);
  // The start piece was hidden when level 1 was removed, so it has to be shown again before a
  // chain can begin on it.
  spawn->OnSetStartTrackActive(true);
  spawn->DoCurveTrackSpawnMethod(Global::TrackType::curve90_01_left, 1);
  EXPECT_EQ(g->TrackNum, 1);
}

TEST_F(TrackSpawnTest, LevelRecipeGivesHeartSlotsInOrderAndEndsWithTheEndPiece) {
  Global* g = Global::Instance();
  // 90 (2 slots) + 180 (3) + 90 (2) + 180 (3) = 10 slots.
  Recipe(5, {{"90L", 1}, {"180R", 2}, {"90R", 3}, {"180L", 1}}, true);
  g->TrackNum = 40;
  g->IsStartTrackSplicing = true;  // an endless run was going on
  spawn->TrackDestoryMethod(2);
  // Emptied so that the count of 10 and the order below come from this recipe alone.
  g->trackHeartPosList.clear();
  spawn->CheckPointTrackSpawnMethod(5);
  ASSERT_EQ(g->trackHeartPosList.size(), 10u);
  std::vector<Vector3> expected;
  for (const auto& e : spawn->trackQueue) {
    if (!e.curveObj) continue;
    engine::Transform* slots = e.curveObj->transform()->Find("HeartPoint");
    for (int i = 0; i < slots->childCount(); ++i) expected.push_back(slots->GetChild(i)->position());
  }
  // Hearts are placed by index in this list, so the positions must follow the road: curve by curve
  // in queue order, and within a curve in child order.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(glm::distance(expected[i], g->trackHeartPosList[i]), 0, 1e-5f);
  EXPECT_EQ(g->CurLevelTrackNums, 4);
  EXPECT_EQ(g->CurLevelCurveNum, 4);
  // The 40 left by the endless run must not carry over, or these curves would be numbered 41 to
  // 44.
  EXPECT_EQ(g->TrackNum, 4);  // numbered from 1 again
  ASSERT_TRUE(spawn->trackQueue.back().checkPointEndTrack);
  Ref<GameObject> end = spawn->trackQueue.back().checkPointEndTrack;
  EXPECT_EQ(end->name, "CheckPointEndTrack");
  EXPECT_EQ(spawn->lastTransform.Get(), end.Get());
  spawn->TrackDestoryMethod(2);
  Frames(1);
  EXPECT_FALSE(end);
}

TEST_F(TrackSpawnTest, EveryRemovalClearsTheHeartsOfTheLevelList) {
  GameObject* panelObj = GameObject::Create("CheckPointPanel");
  GameObject* holder = GameObject::Create("HeartParentObj");
  panelObj->AddComponent<CheckPointPanel>();
  // Type 2 removes everything and type 1 only the level behind, but both have to clear the hearts.
  for (int type : {2, 1}) {
    std::vector<Ref<GameObject>> hearts;
    for (int i = 0; i < 3; ++i) {
      // Loaded from the real prefab because the HeartPoint tag comes with it, as the check below
      // confirms.
      GameObject* h = ResMgr::Instance()->LoadModel("EffectModel/Model_Prop_NengLiangKuai2_Parts");
      ASSERT_TRUE(h);
      EXPECT_EQ(h->tag, "HeartPoint");
      h->transform()->SetParent(holder->transform());
      hearts.push_back(h);
    }
    spawn->TrackDestoryMethod(type);
    Frames(1);
    for (const auto& h : hearts) EXPECT_FALSE(h) << "type " << type;
    EXPECT_TRUE(holder->transform()->childCount() == 0);
  }
}

TEST_F(TrackSpawnTest, FeverPulsesTheQueuedCurveBodiesAndEasesThemBack) {
  Recipe(1, {{"90L", 1}, {"90R", 1}});
  spawn->TrackSpawnMethod3(1);
  // Queues an entry that has no curve body. The effect must pass over it, which is why two bodies
  // are expected from three entries.
  spawn->LevelUpSpawnMethod(10);
  spawn->CurveScaleEffect();
  ASSERT_EQ(spawn->comboEffectGOList.size(), 2u);
  GameObject* body = spawn->comboEffectGOList[0].Get();
  EXPECT_EQ(body->name, "Body");
  // The pulse sets its starting height at once, before a frame has run, and changes y only.
  EXPECT_FLOAT_EQ(body->transform()->localScale().y, 0.9f);
  Frames(15);  // a quarter second: on the way up
  EXPECT_GT(body->transform()->localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(body->transform()->localScale().x, 1.0f);
  // 45 frames at 60 a second make 0.75 s, a quarter second past the top of 1.5.
  Frames(30);  // past the top at 0.5 s, coming back down
  EXPECT_LT(body->transform()->localScale().y, 1.5f);
  spawn->StopAllCurveScaleEffect();
  Frames(40);
  EXPECT_NEAR(body->transform()->localScale().y, 1.0f, 1e-4f);
  // The first 40 frames bring the body back to 1. A pulse that was still looping would have moved
  // it away again during these.
  Frames(40);
  EXPECT_NEAR(body->transform()->localScale().y, 1.0f, 1e-4f);  // once, not looping
  // Bodies that are gone drop out of the list; the others stay.
  spawn->TrackDestoryMethod(2);
  spawn->DoCurveTrackSpawnMethod(Global::TrackType::curve90_01_left, 1);
  spawn->CurveScaleEffect();
  Frames(1);
  spawn->StopAllCurveScaleEffect();
  // The list held two bodies of the removed curves and the one just added; only the live one is
  // left.
  EXPECT_EQ(spawn->comboEffectGOList.size(), 1u);
}

TEST_F(TrackSpawnTest, ResMgrMakesNewInstancesAndSurvivesSceneLoads) {
  ResMgr* r = ResMgr::Instance();
  GameObject* a = r->LoadModel("Track3/Model_Track_01");
  GameObject* b = r->LoadModel_Track("Model_Track_01");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Counted before the failing calls, so a half-made object left behind by either of them would
  // show.
  const size_t objects = engine::Engine::Get().ActiveScene().ObjectCount();
  EXPECT_EQ(r->LoadModel("No/Such/Thing"), nullptr);
  EXPECT_EQ(r->SpawnModel(std::shared_ptr<const engine::Prefab>()), nullptr);
  EXPECT_EQ(engine::Engine::Get().ActiveScene().ObjectCount(), objects);
  // A builder that adds nothing and reports success lets the load go through with an empty scene,
  // so ResMgr can only be there if it outlived the old one.
  engine::SceneManager::SetBuilder([](engine::Scene&, const std::string&) { return true; });
  engine::SceneManager::LoadScene("Game");
  Frames(1);
  EXPECT_EQ(ResMgr::Instance(), r);
}

}  // namespace
