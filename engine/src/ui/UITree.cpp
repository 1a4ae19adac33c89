#include "ui/UITree.hpp"

#include <typeinfo>
#include <unordered_map>

#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

unsigned UIRoleOf(const Component& c) {
  // Keyed by the type's type_info object; should a type have two, each gets its own entry.
  static std::unordered_map<const std::type_info*, unsigned> roles;
  const std::type_info* type = &typeid(c);
  if (auto it = roles.find(type); it != roles.end()) return it->second;
  const unsigned role = (dynamic_cast<const RectTransform*>(&c) ? kUIRect : 0u) |
                        (dynamic_cast<const Mask*>(&c) ? kUIMask : 0u) |
                        (dynamic_cast<const Graphic*>(&c) ? kUIGraphic : 0u) |
                        (dynamic_cast<const ParticleSystem*>(&c) ? kUIParticles : 0u);
  roles.emplace(type, role);
  return role;
}

void VisitCanvas(Canvas* canvas, const UIVisitor& visit) {
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  VisitTree(canvas->gameObject(), RectTransform::NodeOf(canvas->gameObject()), {}, visit);
}

}  // namespace engine::ui
