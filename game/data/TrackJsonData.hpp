#pragma once
// A track recipe: the curves to lay in order, each followed by its straights.
#include <string>
#include <utility>
#include <vector>

struct TrackJsonTrackType {
  std::string curveName;  // "90L", "90R", "180L", "180R", "270L_H", "270R_H", "270L_D", "270R_D"
  int straightNum = 0;    // straight units laid after the curve
};

struct TrackJsonData {
  int trackNum = 0;
  std::vector<TrackJsonTrackType> trackType;

  TrackJsonData() = default;
  TrackJsonData(int trackNum_, std::vector<TrackJsonTrackType> trackType_)
      : trackNum(trackNum_), trackType(std::move(trackType_)) {}
};
