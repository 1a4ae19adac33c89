#pragma once
// What RenderSystem keeps for drawing looks once out of sight before they are first shown.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

struct RenderSystem::Warming {
  // Program, blend, cull, depth writes, and how each texture it reads is sampled: what a GL
  // driver builds its code for at the first draw.
  using Key = std::tuple<std::string, int, int, bool, uint64_t, uint64_t>;
  std::vector<std::shared_ptr<Material>> asked;  // Prewarm()'s, not drawn yet
  std::set<std::tuple<std::string, int, int, bool, const Texture*, const Texture*>> askedLooks;
  std::set<Key> drawn;
  std::vector<std::pair<std::weak_ptr<Texture>, UITextureMode>> askedUI;  // PrewarmUI()'s, not drawn yet
  std::set<std::pair<UITextureMode, uint64_t>> drawnUI;
  uint64_t frame = 0, nextScan = 0;
  uint64_t wait = 1;  // frames between scans that found nothing to draw; grows while nothing is ready
  size_t materials = 0, particles = 0, trails = 0, sprites = 0;  // list sizes at the last scan
};

}  // namespace engine
