#pragma once
// GLSL sources of the built-in looks. Written for ES 3.00; the desktop fallback swaps the header.
#include <string>

namespace engine::shaders {

// Built-in shader names a material may ask for.
inline constexpr const char* kLit = "Lit";               // texture x colour, sun + ambient, fog
inline constexpr const char* kUnlit = "Unlit";           // emissive: neon lines and lights
inline constexpr const char* kTextureMix = "TextureMix"; // _MainTex toward _SubTex by _MixValue
inline constexpr const char* kParticle = "Particle";     // additive sprites, per-vertex colour
inline constexpr const char* kUI = "UI";  // pictures and one-channel atlases (UITextureMode::AlphaOnly)

std::string Header(bool gles);
// The program a built-in 3D look is drawn with ("#scene": lit, unlit and particles; "#scene-mix"),
// or null for an unknown look.
const char* SceneProgram(const std::string& look);
// Whether a look is shaded by the light (u_Lit): all but the unlit ones.
bool SceneLit(const std::string& look);
// Vertex and fragment source of a scene program; false for an unknown program.
bool SceneShader(const std::string& program, bool gles, std::string& vs, std::string& fs);
std::string UIVertex(bool gles);
std::string UIFragment(bool gles);
std::string FullscreenVertex(bool gles);
std::string BrightPassFragment(bool gles);
std::string BlurFragment(bool gles);
std::string CompositeFragment(bool gles);

}  // namespace engine::shaders
