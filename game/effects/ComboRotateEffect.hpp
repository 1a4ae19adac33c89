#pragma once
// A decoration that breathes between one and a half times its size and its own, and spins slowly
// about its vertical axis, for as long as it lives.
#include "engine/core/Core.hpp"

class ComboRotateEffect : public engine::Component {
  SKID_COMPONENT(ComboRotateEffect)
 public:
  float degreesPerSecond = 40.0f;

  void Start() override;
  void Update() override;
};
