#pragma once
// The two show/close animations shared by the panels: the fold (a flat line growing to full
// height and back) and the fly (in from the side and out again).
//
// Panel convention: the panel object stays active so its per-frame code keeps running; what is
// seen lives under its child 0 ("SetActive"); a hidden panel is parked at local (9999, 9999, 9999)
// and a shown one sits at (0, 0, 0). A close transition ends with the message
// "PanelCloseEndMethod" (fold) or "PanelFlyCloseEndMethod" (fly), sent to the panel object with
// the panel object as its argument, so each panel can add its own clean-up.
#include "engine/core/Core.hpp"

class UIEffect : public engine::Component, public engine::SingleInstance<UIEffect> {
  SKID_COMPONENT(UIEffect)
 public:
  void Awake() override;

  void OnPanelFoldShowEffect(engine::GameObject* go);
  void OnPanelFoldCloseEffect(engine::GameObject* go);
  void OnPanelFlyShowEffect(engine::GameObject* go);
  void OnPanelFlyCloseEffect(engine::GameObject* go);
  // The behaviour the panels' own completion handlers are built on.
  static void PanelCloseEndMethod(engine::GameObject* go);
  static void PanelFlyCloseEndMethod(engine::GameObject* go);

  // The panel object a close message carries (nullptr when the argument is something else).
  static engine::GameObject* PanelOf(const std::any& arg);
};
