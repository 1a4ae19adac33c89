#pragma once
// Carried by a curve's turn point: which way the car turns round it.
#include "core/Global.hpp"
#include "engine/core/Component.hpp"

class CurveTrackInfo : public engine::Component {
  SKID_COMPONENT(CurveTrackInfo)
 public:
  Global::TurnDirection turnDir = Global::TurnDirection::none;

  // Prefab key "turnDir": "left", "right" or "none".
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
};
