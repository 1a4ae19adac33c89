#pragma once
// The heart pick-up's two parts pulse in size for as long as the pick-up exists.
#include "engine/core/Core.hpp"

class NengLiangKuaiEffect : public engine::Component {
  SKID_COMPONENT(NengLiangKuaiEffect)
 public:
  void Awake() override;
  void Start() override;

  engine::Ref<engine::GameObject> scaleObj;   // child 2
  engine::Ref<engine::GameObject> scaleObj1;  // child 1
};
