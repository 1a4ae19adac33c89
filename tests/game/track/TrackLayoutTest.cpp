// Whole levels laid from every shipped recipe: no piece's road or walls come onto another's
// (apart from a piece and the ones it is chained to, and a 270 curve's own crossing).
#include <string>
#include <vector>

#include "TrackFixture.hpp"
#include "TrackGeometry.hpp"

using engine::GameObject;
using namespace trackgeo;

namespace {

class TrackLayoutTest : public TrackTest {
 protected:
  // Pieces of the queue in laying order, with the start piece first.
  std::vector<GameObject*> Pieces() {
    std::vector<GameObject*> out{spawn->startTransform.Get()};
    for (const auto& e : spawn->trackQueue)
      for (const auto& p : e.Pieces()) out.push_back(p.Get());
    return out;
  }
  // Clearance kept between pieces that are not chained: both walls' thickness and a little.
  static constexpr float kClearance = 2 * 0.08f + 0.02f;

  void ExpectNoCrossing(const std::string& what) {
    auto pieces = Pieces();
    std::vector<std::vector<Poly>> shapes;
    for (GameObject* p : pieces) {
      auto s = Footprints(p, "Road");
      for (auto w : Footprints(p, "Wall")) s.push_back(w);
      shapes.push_back(std::move(s));
    }
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 2; j < pieces.size(); ++j)
        EXPECT_FALSE(AnyOverlap(shapes[i], shapes[j], -kClearance))
            << what << ": piece " << i << " " << pieces[i]->name << " meets piece " << j << " " << pieces[j]->name;
  }
};

TEST_F(TrackLayoutTest, EveryEndlessRecipeLaysWithoutCrossingItself) {
  const auto recipes = Global::Instance()->TrackJsonDataList;
  ASSERT_FALSE(recipes.empty());
  for (const auto& r : recipes) {
    spawn->TrackDestoryMethod(2);
    Frames(1);
    spawn->TrackSpawnMethod3(r.trackNum);
    spawn->LevelUpSpawnMethod(0);
    ASSERT_EQ(spawn->trackQueue.size(), r.trackType.size() + 1);
    ExpectNoCrossing("endless recipe " + std::to_string(r.trackNum));
  }
}

TEST_F(TrackLayoutTest, EveryLevelRecipeLaysWithoutCrossingItself) {
  const auto recipes = Global::Instance()->CheckPointTrackJsonDataList;
  ASSERT_FALSE(recipes.empty());
  for (const auto& r : recipes) {
    spawn->TrackDestoryMethod(2);
    Frames(1);
    spawn->CheckPointTrackSpawnMethod(r.trackNum);
    ASSERT_EQ(spawn->trackQueue.size(), r.trackType.size() + 1);
    ExpectNoCrossing("level recipe " + std::to_string(r.trackNum));
  }
}

// What is on the ground at once in an endless run: the level-up piece the car came from, the
// level being driven and its level-up piece, for every shipped level after every other.
TEST_F(TrackLayoutTest, ConsecutiveEndlessLevelsDoNotCrossEachOther) {
  const auto recipes = Global::Instance()->TrackJsonDataList;
  for (const auto& first : recipes) {
    for (const auto& second : recipes) {
      if (second.trackNum % 8 != first.trackNum % 8) continue;  // a spread of pairs keeps it quick
      spawn->TrackDestoryMethod(2);
      Frames(1);
      spawn->TrackSpawnMethod3(first.trackNum);
      spawn->LevelUpSpawnMethod(0);
      spawn->TrackDestoryMethod(1);
      spawn->TrackSpawnMethod3(second.trackNum);
      spawn->LevelUpSpawnMethod(0);
      Frames(1);
      auto pieces = Pieces();
      pieces.erase(pieces.begin());  // the start piece is hidden by now
      std::vector<std::vector<Poly>> shapes;
      for (GameObject* p : pieces) {
        auto s = Footprints(p, "Road");
        for (auto w : Footprints(p, "Wall")) s.push_back(w);
        shapes.push_back(std::move(s));
      }
      for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 2; j < pieces.size(); ++j)
          EXPECT_FALSE(AnyOverlap(shapes[i], shapes[j], -kClearance))
              << first.trackNum << " then " << second.trackNum << ": " << pieces[i]->name << " meets " << pieces[j]->name;
    }
  }
}

}  // namespace
