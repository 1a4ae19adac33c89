#pragma once
// The start-line effects played during the countdown.
#include "engine/core/Core.hpp"

class QiDianEffect : public engine::Component {
  SKID_COMPONENT(QiDianEffect)
 public:
  static QiDianEffect* Instance();
  void Awake() override;
  void OnDestroy() override;

  void OnXiaoBaiEffectShow(int id);
  void OnDaBaiEffectShow(int id);
  void OnJiGuangEffectShowe(int id);

  int shown = 0;  // effects started since creation
};
