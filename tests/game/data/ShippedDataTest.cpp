// Checks the data the game ships with: what the code relies on, the designer's curves of
// difficulty, and that no recipe lays road on top of road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "data/DataJson.hpp"
#include "data/SavePaths.hpp"
#include "engine/core/Debug.hpp"

namespace {

constexpr int kLevelsPerRank = 12;

template <class Read>
auto Load(const char* name, Read read) {
  std::string text;
  EXPECT_TRUE(ReadTextAsset(SKID_SOURCE_ASSETS, name, text)) << name;
  engine::LogCapture log;
  auto r = read(text);
  EXPECT_TRUE(r.ok) << name << ": " << r.error;
  EXPECT_TRUE(log.Lines().empty()) << name << ": " << log.Lines().front().text;
  return r.items;
}

struct CurveInfo {
  int degrees;
  int side;  // -1 left, +1 right
};
const std::map<std::string, CurveInfo> kCurves = {
    {"90L", {90, -1}},      {"90R", {90, 1}},       {"180L", {180, -1}},
    {"180R", {180, 1}},     {"270L_H", {270, -1}},  {"270R_H", {270, 1}},
    {"270L_D", {270, -1}},  {"270R_D", {270, 1}},
};

// Heart slots a curve piece offers: the longer the curve, the more slots along it.
int HeartSlots(const std::string& curveName) {
  switch (kCurves.at(curveName).degrees) {
    case 90: return 2;
    case 180: return 3;
    default: return 4;
  }
}

std::map<int, const TrackJsonData*> ByNumber(const std::vector<TrackJsonData>& recipes) {
  std::map<int, const TrackJsonData*> out;
  for (const auto& r : recipes) {
    EXPECT_TRUE(out.emplace(r.trackNum, &r).second) << "recipe " << r.trackNum << " twice";
  }
  return out;
}

// ---- laying a recipe flat, as centre-line samples

struct Sample {
  double x, z, s;  // position and distance along the road
  int piece;
  bool loop;  // inside a 270 piece, whose exit passes over its own entry
};

struct Layout {
  double radius = 2.5;  // curve centre line
  double unit = 1.75;   // one straight unit
  double step = 0.25;
};

class Layer {
 public:
  explicit Layer(const Layout& l) : l_(l) {}

  std::vector<Sample> Lay(const TrackJsonData& recipe) {
    Straight(4.0);  // the start piece, or the level-up piece of the level before
    for (const auto& step : recipe.trackType) {
      const CurveInfo c = kCurves.at(step.curveName);
      ++piece_;
      if (c.degrees == 270) {
        // A loop: in, round, and out across its own way in on a bridge.
        Straight(2 * l_.radius, true);
        Arc(270, c.side, true);
        Straight(2 * l_.radius, true);
      } else {
        Arc(c.degrees, c.side, false);
      }
      const int n = step.straightNum;
      if (n >= 3 && n <= 5) {
        ++piece_;
        Straight(n * l_.unit);
      } else {
        for (int i = 0; i < n; ++i) {
          ++piece_;
          Straight(l_.unit);
        }
      }
    }
    ++piece_;
    Straight(6.0);  // level-up or end piece
    samples_.push_back({x_, z_, s_, piece_, false});
    return samples_;
  }

 private:
  void Straight(double length, bool loop = false) {
    const int n = std::max(1, static_cast<int>(std::ceil(length / l_.step)));
    for (int i = 0; i < n; ++i) {
      samples_.push_back({x_, z_, s_, piece_, loop});
      x_ += std::sin(heading_) * length / n;
      z_ += std::cos(heading_) * length / n;
      s_ += length / n;
    }
  }
  void Arc(double degrees, int side, bool loop) {
    const double r = l_.radius, turn = degrees * M_PI / 180.0, length = turn * r;
    const int n = std::max(2, static_cast<int>(std::ceil(length / l_.step)));
    const double cx = x_ + side * r * std::cos(heading_), cz = z_ - side * r * std::sin(heading_);
    for (int i = 0; i < n; ++i) {
      samples_.push_back({x_, z_, s_, piece_, loop});
      heading_ += side * turn / n;
      x_ = cx - side * r * std::cos(heading_);
      z_ = cz + side * r * std::sin(heading_);
      s_ += length / n;
    }
  }

  Layout l_;
  std::vector<Sample> samples_;
  double x_ = 0, z_ = 0, heading_ = 0, s_ = 0;
  int piece_ = 0;
};

// Closest approach of two stretches of road that are more than `along` apart along the road.
double Clearance(const TrackJsonData& recipe, const Layout& layout, double along = 2.5) {
  const std::vector<Sample> pts = Layer(layout).Lay(recipe);
  double best = 1e9;
  for (size_t i = 0; i < pts.size(); ++i) {
    for (size_t j = i + 1; j < pts.size(); ++j) {
      if (pts[j].s - pts[i].s <= along) continue;
      if (pts[i].piece == pts[j].piece && pts[i].loop) continue;
      best = std::min(best, std::hypot(pts[i].x - pts[j].x, pts[i].z - pts[j].z));
    }
  }
  return best;
}

constexpr double kRoadWidth = 1.8;

void ExpectNoRoadOnRoad(const std::vector<TrackJsonData>& recipes, const char* file) {
  for (double unit : {1.5, 2.0}) {
    Layout layout;
    layout.unit = unit;
    for (const auto& r : recipes)
      EXPECT_GE(Clearance(r, layout), kRoadWidth)
          << file << " recipe " << r.trackNum << " with straights of " << unit;
  }
}

}  // namespace

TEST(ShippedData, TheLayingCheckCatchesRoadOnRoad) {
  Layout layout;
  // Two U-turns the same way lead straight back onto the way in.
  EXPECT_LT(Clearance(TrackJsonData(1, {{"180L", 1}, {"180L", 1}}), layout), kRoadWidth);
  // Four left quarters with short straights close a square.
  EXPECT_LT(Clearance(TrackJsonData(2, {{"90L", 1}, {"90L", 1}, {"90L", 1}, {"90L", 1}}), layout),
            kRoadWidth);
  EXPECT_GE(Clearance(TrackJsonData(3, {{"90L", 2}, {"90R", 2}, {"180L", 1}, {"180R", 2}}), layout),
            kRoadWidth);
}

TEST(ShippedData, EndlessRecipesAndLevels) {
  const auto recipes = Load("Configure/TrackJson", ReadTrackJsonArray);
  const auto levels = Load("Configure/LevelJson", ReadLevelJsonArray);
  const auto byNumber = ByNumber(recipes);

  EXPECT_GE(recipes.size(), 24u);
  std::set<std::string> namesUsed;
  for (const auto& r : recipes) {
    EXPECT_GE(r.trackType.size(), 3u) << r.trackNum;
    EXPECT_LE(r.trackType.size(), 8u) << r.trackNum;
    for (const auto& step : r.trackType) {
      EXPECT_TRUE(kCurves.count(step.curveName)) << r.trackNum << " " << step.curveName;
      EXPECT_GE(step.straightNum, 1) << r.trackNum;
      namesUsed.insert(step.curveName);
    }
  }
  EXPECT_EQ(namesUsed.size(), kCurves.size());

  ASSERT_GE(levels.size(), 16u);
  EXPECT_FLOAT_EQ(levels.front().moveSpeed, 3.5f);
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto& l = levels[i];
    EXPECT_EQ(l.level, static_cast<int>(i) + 1);
    EXPECT_FALSE(l.trackNums.empty()) << l.level;
    for (int n : l.trackNums) EXPECT_TRUE(byNumber.count(n)) << "level " << l.level << " names " << n;
    if (i > 0) {
      const float rise = l.moveSpeed - levels[i - 1].moveSpeed;
      EXPECT_GT(rise, 0.0f) << l.level;
      EXPECT_LE(rise, 0.2f + 1e-4f) << l.level;
      EXPECT_GT(l.coinNum, levels[i - 1].coinNum) << l.level;
    }
  }
  ExpectNoRoadOnRoad(recipes, "TrackJson");
}

TEST(ShippedData, LevelsFormFourRanksThatStarsCanOpen) {
  const auto recipes = Load("Configure/CheckPointTrackJson", ReadTrackJsonArray);
  const auto levels = Load("Configure/CheckPointJson",
                           [](const std::string& t) { return ReadCheckPointArray(t, true); });
  const auto byNumber = ByNumber(recipes);

  ASSERT_EQ(levels.size(), 4u * kLevelsPerRank);
  std::set<std::string> unlockTypes, names;
  for (size_t i = 0; i < levels.size(); ++i) {
    const CheckPointClass& l = *levels[i];
    SCOPED_TRACE(l.checkPointName());
    const int k = static_cast<int>(i) % kLevelsPerRank;
    EXPECT_EQ(l.rank(), static_cast<int>(i) / kLevelsPerRank + 1);
    EXPECT_TRUE(names.insert(l.checkPointName()).second);

    // The first level of a rank opens with the rank; every later one needs no more stars than
    // the levels before it in the rank can give, and never fewer than the one before.
    EXPECT_GE(l.costStars(), 0);
    EXPECT_LE(l.costStars(), 3 * k);
    if (k == 0) {
      EXPECT_EQ(l.costStars(), 0);
    } else {
      EXPECT_GE(l.costStars(), levels[i - 1]->costStars());
    }

    unlockTypes.insert(l.unlockType());
    EXPECT_TRUE(l.unlockType() == "diamond" || l.unlockType() == "adv");
    EXPECT_GT(l.unlockCost(), 0);
    EXPECT_EQ(l.curUnlockCost(), l.unlockCost());
    EXPECT_EQ(l.status(), i == 0 ? 2 : 0);
    EXPECT_EQ(l.hadStars(), 0);
    EXPECT_FALSE(l.isPass());
    EXPECT_GT(l.rewardDiamondNum(), 0);
    EXPECT_GE(l.MoveSpeed(), 3.5f);

    // Every recipe the level may draw must leave all three stars within reach.
    ASSERT_FALSE(l.TrackNums().empty());
    for (int n : l.TrackNums()) {
      ASSERT_TRUE(byNumber.count(n)) << "recipe " << n;
      const TrackJsonData& r = *byNumber.at(n);
      int slots = 0;
      for (const auto& step : r.trackType) slots += HeartSlots(step.curveName);
      EXPECT_GE(l.comboNum(), 2);
      EXPECT_LE(l.comboNum(), static_cast<int>(r.trackType.size())) << "recipe " << n;
      EXPECT_GE(l.heartNum(), 1);
      EXPECT_LE(l.heartNum(), l.totalHeartNum());
      EXPECT_LE(l.totalHeartNum(), slots) << "recipe " << n;
    }
  }
  EXPECT_EQ(unlockTypes, (std::set<std::string>{"diamond", "adv"}));

  // Harder within a rank and from rank to rank, the last level being the hardest of all.
  for (int rank = 0; rank < 4; ++rank) {
    const auto& first = *levels[rank * kLevelsPerRank];
    const auto& last = *levels[rank * kLevelsPerRank + kLevelsPerRank - 1];
    EXPECT_LT(first.MoveSpeed(), last.MoveSpeed()) << rank + 1;
    EXPECT_LE(first.comboNum(), last.comboNum()) << rank + 1;
    if (rank > 0) {
      EXPECT_GE(first.MoveSpeed(), levels[(rank - 1) * kLevelsPerRank]->MoveSpeed()) << rank + 1;
    }
  }

  for (const auto& r : recipes) {
    EXPECT_FALSE(r.trackType.empty()) << r.trackNum;
    for (const auto& step : r.trackType) {
      EXPECT_TRUE(kCurves.count(step.curveName)) << r.trackNum << " " << step.curveName;
      EXPECT_GE(step.straightNum, 1) << r.trackNum;
    }
  }
  ExpectNoRoadOnRoad(recipes, "CheckPointTrackJson");
}

TEST(ShippedData, CarCatalogue) {
  const auto cars = Load("Configure/CarCollectJson", ReadCarDataArray);
  ASSERT_FALSE(cars.empty());
  std::map<CarType, int> perClass;
  std::set<UnlockType> unlocks;
  std::set<std::string> names;
  int dailySign = 0, owned = 0;
  for (size_t i = 0; i < cars.size(); ++i) {
    const CarData& c = *cars[i];
    SCOPED_TRACE(c.CarName());
    EXPECT_NE(c.CarType(), CarType::None);
    EXPECT_TRUE(names.insert(c.CarName()).second);
    ++perClass[c.CarType()];
    unlocks.insert(c.UnlockType());
    if (c.UnlockType() == UnlockType::dailySign) ++dailySign;
    owned += c.IsGet();
    EXPECT_GE(c.ColorId(), 1);
    EXPECT_LE(c.ColorId(), 4);
    if (c.IsGet() == 0 &&
        (c.UnlockType() == UnlockType::adv || c.UnlockType() == UnlockType::diamond)) {
      EXPECT_GT(c.UnlockCost(), 0);
    }
  }
  for (CarType t : {CarType::Normal, CarType::Classic, CarType::Ultimate, CarType::VIP})
    EXPECT_GE(perClass[t], 4) << static_cast<int>(t);
  EXPECT_EQ(unlocks.size(), 5u);
  EXPECT_EQ(dailySign, 1);
  // The player starts with the first Normal car, the one selected by default.
  EXPECT_EQ(owned, 1);
  auto firstNormal = std::find_if(cars.begin(), cars.end(),
                                  [](const auto& c) { return c->CarType() == CarType::Normal; });
  ASSERT_NE(firstNormal, cars.end());
  EXPECT_EQ((*firstNormal)->IsGet(), 1);

  // Prices climb with the class: a better class never has a cheaper diamond car.
  std::map<CarType, std::pair<int, int>> priceRange;
  for (const auto& c : cars) {
    if (c->UnlockType() != UnlockType::diamond || c->IsGet()) continue;
    auto [it, fresh] = priceRange.emplace(c->CarType(), std::make_pair(c->UnlockCost(), c->UnlockCost()));
    if (!fresh) {
      it->second.first = std::min(it->second.first, c->UnlockCost());
      it->second.second = std::max(it->second.second, c->UnlockCost());
    }
  }
  for (auto it = priceRange.begin(); std::next(it) != priceRange.end(); ++it)
    EXPECT_LT(it->second.second, std::next(it)->second.first) << static_cast<int>(it->first);
}

TEST(ShippedData, AchievementsCoverEveryMeasureWithRisingGoals) {
  const auto list = Load("Configure/AchievementJson", ReadAchievementArray);
  // Which labels show a running count is fixed by how each label is measured.
  const std::map<LabelType, bool> cumulative = {
      {LabelType::scoreInSingleRound, false},   {LabelType::cumulativeScore, true},
      {LabelType::consecutivePerfectTurns, false}, {LabelType::feverMode, true},
      {LabelType::cumulativeDiamond, true},     {LabelType::cumulativePerfectTurns, true},
      {LabelType::exactilyScore, false},        {LabelType::scoreWithoutPerfectTurns, false},
  };
  std::map<LabelType, std::pair<int, int>> last;  // condition, reward
  std::set<int> ids;
  for (const auto& a : list) {
    SCOPED_TRACE(a->Descirbe());
    EXPECT_TRUE(ids.insert(a->Id()).second);
    EXPECT_EQ(a->IsShowCumulative(), cumulative.at(a->LabeType()));
    EXPECT_TRUE(a->UnlockType() == UnlockType::diamond || a->UnlockType() == UnlockType::adv);
    EXPECT_GT(a->UnlockCost(), 0);
    EXPECT_GT(a->RewardDiamond(), 0);
    EXPECT_GT(a->Condition(), 0);
    EXPECT_EQ(a->CurUnlockCost(), 0);
    EXPECT_EQ(a->Status(), 0);
    EXPECT_FALSE(a->Descirbe().empty());
    auto it = last.find(a->LabeType());
    if (it != last.end()) {
      EXPECT_GT(a->Condition(), it->second.first);
      EXPECT_GT(a->RewardDiamond(), it->second.second);
    }
    last[a->LabeType()] = {a->Condition(), a->RewardDiamond()};
  }
  EXPECT_EQ(last.size(), cumulative.size());
}
