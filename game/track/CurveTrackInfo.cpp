/*
 * Turns the direction word of a prefab entry into the enum value that the turn point carries.
 */
#include "track/CurveTrackInfo.hpp"

#include "engine/core/Prefab.hpp"

void CurveTrackInfo::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  std::string dir;
  // When the read fails, turnDir keeps its value.
  if (!context.Read(entry, "turnDir", dir)) return;
  if (dir == "left") turnDir = Global::TurnDirection::left;
  else if (dir == "right") turnDir = Global::TurnDirection::right;
  else if (dir == "none") turnDir = Global::TurnDirection::none;
  else context.Error("turnDir must be \"left\", \"right\" or \"none\", not \"" + dir + "\"");
}
