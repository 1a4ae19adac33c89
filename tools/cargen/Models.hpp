#pragma once
// The look of every car the game ships: one entry per catalogue car, found by its name. The class
// gives the cabin style; each car sets its own proportions, wheels and details.
#include <array>
#include <string>

namespace cargen {

struct ClassLook {
  const char* type;    // the catalogue's carType
  const char* folder;  // below Prefab/
  const char* style;   // cabin style of the carBody builder
};

struct CarModel {
  const char* name;
  const char* type;
  float length, width, height, wheelRadius, wheelWidth;
  float cabinShift = 0.0f, cabinStretch = 1.0f;
  const char* spoiler = "none";  // none, lip, ducktail, wing, tallWing
  const char* lights = "block";  // block, round, slim, quad
  const char* roof = "plain";    // plain, rack, rails, lightBar, scoop
  bool bonnetScoop = false, stripes = false, skirts = false, flares = false, bullBar = false, bedCover = false;
  std::array<float, 3> rim{0.75f, 0.78f, 0.82f};
  int wheelSegments = 12;
};

const ClassLook* FindClass(const std::string& type);
const CarModel* FindModel(const std::string& name);

}  // namespace cargen
