#pragma once
// Pictures for images, by name: a generated UI shape ("UI/RoundedPanel", "UI/Ring", ...; see
// ProceduralTextureNames) or a PNG below the assets root ("<name>.png"). Loaded once, shared.
#include <functional>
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

  // Shared sprite by name; nullptr (one log line per name) when neither the maker, the generated
  // shapes nor the disk has it.
  static std::shared_ptr<Sprite> Get(const std::string& name);
  static void ClearCache();

  // Pictures the game draws itself, asked first for every name, so prefabs can name them too;
  // answers nullptr for names it does not make. One maker; an empty function removes it.
  using Maker = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
  static void SetMaker(Maker maker);
};

}  // namespace engine::ui
