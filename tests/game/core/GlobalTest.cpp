/*
 * Checks the one shared Global object: its starting values, plain storage, enum numbers and seeded
 * random draws. There is no fixture, so what one test writes is still there for the next, and the
 * starting values hold only while nothing has changed them earlier in the process.
 */
#include "core/Global.hpp"

#include <gtest/gtest.h>

#include <set>

TEST(Global, IsOneObjectWithItsStartingValues) {
  Global* g = Global::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g, Global::Instance());
  EXPECT_EQ(g->TrackNum, 1);
  EXPECT_FLOAT_EQ(g->TargetMoveSpeed, 3.5f);
  EXPECT_FLOAT_EQ(g->MoveSpeed, 0.0f);
  EXPECT_EQ(g->CurLevelCurveNum, -1);
  EXPECT_EQ(g->CheckPointStars1, -1);
  EXPECT_EQ(g->CheckPointStars2, -1);
  EXPECT_EQ(g->CheckPointStars3, -1);
  EXPECT_EQ(g->CheckPointStars4, -1);
  EXPECT_EQ(g->gameType, Global::GameType::EndlessMode);
  EXPECT_FALSE(g->CanStartGame);
  EXPECT_TRUE(g->TrackJsonDataList.empty());
  EXPECT_TRUE(g->CarCollectDataList.empty());
  EXPECT_TRUE(g->CheckPointClssList.empty());
  EXPECT_TRUE(g->trackHeartPosList.empty());
}

TEST(Global, StoresValuesNoRuleWouldProduce) {
  Global* g = Global::Instance();
  g->Score = -7;
  g->MoveSpeed = 999.0f;
  g->CurColorId = 12;
  EXPECT_EQ(Global::Instance()->Score, -7);
  EXPECT_FLOAT_EQ(Global::Instance()->MoveSpeed, 999.0f);
  EXPECT_EQ(Global::Instance()->CurColorId, 12);
  // Put back by hand, because the object outlives this test.
  g->Score = 0;
  g->MoveSpeed = 0;
  g->CurColorId = 0;
}

TEST(Global, EnumerationValuesAreTheStoredIntegers) {
  EXPECT_EQ(static_cast<int>(Global::TrackType::curve270_01_right_D), 8);
  EXPECT_EQ(static_cast<int>(Global::TurnDirection::right), 2);
  EXPECT_EQ(static_cast<int>(Global::GameType::CheckPointModel), 1);
  EXPECT_EQ(static_cast<int>(Global::SpawnSelectCarPlace::SettlementCamera), 1);
}

TEST(Global, RandomStaysInItsHalfOpenRangeAndReachesEveryValue) {
  Global* g = Global::Instance();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = g->GetRandom(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // With four equally likely values, missing one in 2000 draws has a chance of about 4 *
  // 0.75^2000, practically zero, so this comparison does not depend on the seed.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(g->GetRandom(0, 1), 0);
  EXPECT_EQ(g->GetRandom(5, 5), 5);  // empty range: no draw out of it
}

TEST(Global, SameSeedGivesTheSameDraws) {
  Global* g = Global::Instance();
  g->SetRandomSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(g->GetRandom(0, 1000));
  g->SetRandomSeed(42);
  // The bounds must match those of the first loop, as they shape each draw.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g->GetRandom(0, 1000), first[i]) << i;
}
