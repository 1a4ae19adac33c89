#include "ui/level/CheckPointPanel.hpp"

#include "engine/core/Transform.hpp"

void CheckPointPanel::Awake() {
  Screen::Awake();
  heartParentObj = engine::GameObject::Find("HeartParentObj");
}

void CheckPointPanel::HeartDestory() {
  // The holder may come into the scene after the panel.
  if (!heartParentObj) heartParentObj = engine::GameObject::Find("HeartParentObj");
  engine::GameObject* holder = heartParentObj.Get();
  if (!holder) return;
  engine::Transform* t = holder->transform();
  for (int i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
}
