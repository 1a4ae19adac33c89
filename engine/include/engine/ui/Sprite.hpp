#pragma once
// Pictures for images, by name: a generated UI shape ("UI/RoundedPanel", "UI/Ring", ...; see
// ProceduralTextureNames) or a PNG below the assets root ("<name>.png"). Loaded once, shared.
#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class Texture;
}

namespace engine::ui {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;   // texture pixels
  Vector4 border{0.0f};        // left, bottom, right, top in texture pixels, for sliced images

  // Shared sprite by name; nullptr (one log line per name) when neither generated nor on disk.
  static std::shared_ptr<Sprite> Get(const std::string& name);
  static void ClearCache();
};

}  // namespace engine::ui
