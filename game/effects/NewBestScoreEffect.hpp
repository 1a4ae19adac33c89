#pragma once
// The new-best banner: zooms in from twice its size and removes itself after a second.
#include "engine/core/Core.hpp"

class NewBestScoreEffect : public engine::Component {
  SKID_COMPONENT(NewBestScoreEffect)
 public:
  void Start() override;
};
