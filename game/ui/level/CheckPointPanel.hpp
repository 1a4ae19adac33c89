#pragma once
// The level list screen. For now only the duty the track generator relies on: clearing the
// hearts laid on a level whenever the track is torn down.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/Screen.hpp"

class CheckPointPanel : public Screen<CheckPointPanel> {
  SKID_COMPONENT(CheckPointPanel)
 public:
  // The holder of the level's heart pick-ups, the object named "HeartParentObj".
  engine::Ref<engine::GameObject> heartParentObj;

  // Destroys every child of the heart holder.
  void HeartDestory();

  void Awake() override;
};
