#pragma once
// Track colour schemes and the combo flash. The run tells it the colour id and each combo; the
// materials it drives come with the themes.
#include "engine/core/Core.hpp"

class TrackEffect : public engine::Component {
  SKID_COMPONENT(TrackEffect)
 public:
  static TrackEffect* Instance();
  void Awake() override;
  void OnDestroy() override;

  void OnChangeTrackColor(int id);
  void OnComboBreathEffect();

  int curColorId = 0;
  int comboBreaths = 0;
};
