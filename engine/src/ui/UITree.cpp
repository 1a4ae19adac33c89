#include "ui/UITree.hpp"

#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <unordered_map>

#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

unsigned UIRoleOf(const Component& c) {
  // Keyed by the type's type_info object; should a type have two, each gets its own entry.
  // The walk asks a few hundred times a frame about a dozen types: a small table indexed by the
  // type's address answers nearly all of it without hashing into the map.
  struct Recent {
    const std::type_info* type = nullptr;
    unsigned role = 0;
  };
  static Recent recent[64];
  static std::unordered_map<const std::type_info*, unsigned> roles;
  const std::type_info* type = &typeid(c);
  Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(recent)];
  if (slot.type == type) return slot.role;
  auto it = roles.find(type);
  if (it == roles.end()) {
    const unsigned role = (dynamic_cast<const RectTransform*>(&c) ? kUIRect : 0u) |
                          (dynamic_cast<const Mask*>(&c) ? kUIMask : 0u) |
                          (dynamic_cast<const Graphic*>(&c) ? kUIGraphic : 0u) |
                          (dynamic_cast<const ParticleSystem*>(&c) ? kUIParticles : 0u);
    it = roles.emplace(type, role).first;
  }
  slot = {type, it->second};
  return it->second;
}

void VisitCanvas(Canvas* canvas, const UIVisitor& visit) {
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  VisitTree(canvas->gameObject(), RectTransform::NodeOf(canvas->gameObject()), {}, visit);
}

}  // namespace engine::ui
