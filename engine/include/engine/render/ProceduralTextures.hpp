#pragma once
// Textures drawn in code, so nothing is downloaded: the neon track looks of the four colour
// schemes (asset names "<Look>_<scheme>", scheme 0-3), the scenery's three themes ("ThemeFloor_<t>",
// "ThemeBlock_<t>", "ThemeWood_<t>", theme 0-2), the ground grid, UI shapes and effect sprites.
// Shapes are white on transparent so a material or UI colour tints them. The build draws them
// all (tools/textures) into the assets; the game reads those files.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.hpp"

namespace engine {

struct TextureSampling {
  bool repeat = false;   // false: clamp to edge
  bool mipmaps = false;
  bool linear = true;
};

// The neon colour of each scheme (the pillar light colours).
glm::vec3 SchemeLightColour(int scheme);

// Every name GenerateTexture knows, e.g. "Road_0", "Curve90_2", "Grid", "UI/Star".
const std::vector<std::string>& ProceduralTextureNames();
// Size and sampling of the named texture without drawing it; false for an unknown name.
bool ProceduralTextureInfo(const std::string& name, int& width, int& height, TextureSampling& sampling);
// Draws the named texture; false (out empty) for an unknown name.
bool GenerateTexture(const std::string& name, Image& out, TextureSampling* sampling = nullptr);
// Where the build writes the named texture below an assets root: "<root>/Textures/<name>.png".
std::string GeneratedTexturePath(const std::string& root, const std::string& name);
// Reads the named texture as the build wrote it. A file that is missing or not the registered
// size (a build that skipped the textures) is reported and the texture drawn instead.
bool LoadGeneratedTexture(const std::string& root, const std::string& name, Image& out);

}  // namespace engine
