#pragma once
// Clips the object's graphics and its whole subtree to its rectangle (a scissor rectangle when
// drawn), and keeps the pointer from hitting anything of the subtree outside it. A scroll view's
// viewport carries one.
#include "engine/core/Component.hpp"

namespace engine::ui {

class Mask : public Component {
  SKID_COMPONENT(Mask)
};

}  // namespace engine::ui
