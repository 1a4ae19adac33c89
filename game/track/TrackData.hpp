#pragma once
// One entry of the track generator's queue: a curve with the straights laid after it, a level-up
// piece, or a level's end piece. The queue owns the pieces; the handles read empty once a piece
// is destroyed.
#include <vector>

#include "engine/core/GameObject.hpp"

struct TrackData {
  engine::Ref<engine::GameObject> curveObj;
  std::vector<engine::Ref<engine::GameObject>> straightTrack;
  std::vector<engine::Ref<engine::GameObject>> levelUpTrack;  // one element when filled
  engine::Ref<engine::GameObject> checkPointEndTrack;

  // Every piece of the entry, for removal.
  std::vector<engine::Ref<engine::GameObject>> Pieces() const {
    std::vector<engine::Ref<engine::GameObject>> out;
    if (curveObj) out.push_back(curveObj);
    for (const auto& s : straightTrack) out.push_back(s);
    for (const auto& l : levelUpTrack) out.push_back(l);
    if (checkPointEndTrack) out.push_back(checkPointEndTrack);
    return out;
  }
};
