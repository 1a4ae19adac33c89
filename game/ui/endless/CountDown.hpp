#pragma once
// One countdown number: zooms in from twice its size and removes itself.
#include "engine/core/Core.hpp"

class CountDown : public engine::Component {
  SKID_COMPONENT(CountDown)
 public:
  void Start() override { CountDownEffectMethod(); }
  void CountDownEffectMethod();
};
