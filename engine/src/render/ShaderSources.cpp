/*
 * Assembles the GLSL text for the scene, the UI and the bloom passes, each source starting with
 * Header's version line. For the scene, SceneProgram turns a look into a program key and
 * SceneShader turns that key into a vertex and fragment pair, so looks with the same key can share
 * a program. The bright pass, blur and composite read the v_Uv that FullscreenVertex puts out.
 */
#include "render/ShaderSources.hpp"

namespace engine::shaders {

// The version must be the first thing in a source. ES fragment shaders have no default float
// precision, so the ES header has to set one.
std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

namespace {

// Has no version line of its own; SceneShader puts it in front. _MainTex_ST holds scale in xy and
// offset in zw: a uv of (0.5, 0.5) with (2, 2, 0.25, 0) becomes (1.25, 1.0).
const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_World = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProj * world;
}
)";

// One body for the scene looks. Lighting is a uniform, so the lit and unlit looks are one
// program: a software driver builds code for each program and state on its first draws, and for
// every different set of inputs a fragment shader reads. MIX (a second texture) is a define.
const char* kSceneFragment = R"(
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform sampler2D _SubTex;
uniform float _MixValue;
uniform vec4 _Color;
uniform float _Emission;
uniform float _Shading;
uniform float u_Lit;        // 1: the sun and ambient light shade it (by _Shading), 0: unlit
uniform vec3 u_LightDir;    // direction the light travels
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPos;
uniform vec4 u_Fog;         // start, end, on (0/1), fade to black (additive) (0/1)
uniform vec3 u_FogColor;
out vec4 o_Color;
void main() {
  vec4 tex = texture(_MainTex, v_Uv);
#ifdef MIX
  tex = mix(tex, texture(_SubTex, v_Uv), clamp(_MixValue, 0.0, 1.0));
#endif
  vec4 c = tex * _Color * v_Color;
  if (u_Lit > 0.5) {
    vec3 n = normalize(v_Normal);
    float diffuse = max(dot(n, -u_LightDir), 0.0);
    vec3 light = u_Ambient + u_LightColor * diffuse;
    c.rgb *= mix(vec3(1.0), light, _Shading);
  }
  c.rgb *= _Emission;
  float dist = length(v_World - u_CameraPos);
  float f = u_Fog.z * clamp((dist - u_Fog.x) / max(u_Fog.y - u_Fog.x, 1e-3), 0.0, 1.0);
  if (u_Fog.w > 0.5) c.rgb *= 1.0 - f;
  else c.rgb = mix(c.rgb, u_FogColor, f);
  o_Color = c;
}
)";

}  // namespace

// Gives null for a look that is not drawn by the scene shaders, so the result needs a check before
// it becomes a string.
const char* SceneProgram(const std::string& look) {
  if (look == kLit || look == kUnlit || look == kParticle) return "#scene";
  if (look == kTextureMix) return "#scene-mix";
  return nullptr;
}

// Anything but the two unlit looks counts as lit, including kTextureMix and names SceneProgram
// gives null for.
bool SceneLit(const std::string& look) { return look != kUnlit && look != kParticle; }

// Takes a key from SceneProgram, not a look. An unknown key returns false and leaves vs and fs
// untouched.
bool SceneShader(const std::string& program, bool gles, std::string& vs, std::string& fs) {
  std::string defines;
  if (program == "#scene-mix") defines = "#define MIX\n";
  else if (program != "#scene") return false;
  vs = Header(gles) + kSceneVertex;
  // The define goes after the version line and before the body whose #ifdef tests it.
  fs = Header(gles) + defines + kSceneFragment;
  return true;
}

// Flips y, as clip space points up: on an 800 by 600 screen, pixel (0, 0) goes to (-1, 1) and
// (400, 150) to (0, 0.5). The ramp and text flag are flat, taken from one vertex of the triangle,
// so all three should carry the same values; this also keeps the flag exact for the fragment
// shader's comparison with 0.0.
std::string UIVertex(bool gles) {
  return Header(gles) + R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;  // UI meshes carry the text ramp here (x, y)
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in float a_Text;   // 1: from the one-channel texture, 0: from the colour one
uniform vec2 u_Screen;  // pixels
out vec2 v_Uv;
out vec4 v_Color;
flat out vec2 v_Ramp;
flat out float v_Text;
void main() {
  // Pixels from the top-left corner to clip space.
  vec2 ndc = vec2(a_Position.x / u_Screen.x * 2.0 - 1.0, 1.0 - a_Position.y / u_Screen.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
  v_Uv = a_Uv;
  v_Color = a_Color;
  v_Ramp = a_Normal.xy;
  v_Text = a_Text;
}
)";
}

// The ramp is a scale and an offset; a scale of 0 means the sample is used as it is. With ramp (4,
// -1.5) a texel of 0.25 clamps to 0 and one of 0.5 gives 128/255. Clamping is not linear, so
// ramping after blending would give other edges. Texel centres lie at halves, hence the -0.5: in
// an atlas 8 wide, u = 0.5 gives 3.5, an even mix of texels 3 and 4. At u = 0 both neighbours
// clamp to texel 0, as texelFetch does no wrapping.
std::string UIFragment(bool gles) {
  // Pictures and text in one program, each triangle saying which it is, so that a run of the UI
  // may hold both and go out in one draw.
  return Header(gles) + R"(
in vec2 v_Uv;
in vec4 v_Color;
flat in vec2 v_Ramp;
flat in float v_Text;
uniform sampler2D u_Texture;  // a picture's
uniform sampler2D u_Glyphs;   // text's, one channel
out vec4 o_Color;
void main() {
  if (v_Text == 0.0) {
    o_Color = texture(u_Texture, v_Uv) * v_Color;
    return;
  }
  float a;
  if (v_Ramp.x == 0.0) {
    a = texture(u_Glyphs, v_Uv).r;
  } else {
    // Bilinear by hand: each of the four texels is ramped (and rounded to 8 bits) before they are
    // blended, as if the atlas had been turned into coverage for this size beforehand.
    ivec2 size = textureSize(u_Glyphs, 0);
    vec2 p = v_Uv * vec2(size) - 0.5;
    vec2 cell = floor(p);
    vec2 f = p - cell;
    ivec2 lo = clamp(ivec2(cell), ivec2(0), size - 1);
    ivec2 hi = clamp(ivec2(cell) + 1, ivec2(0), size - 1);
    vec4 s = vec4(texelFetch(u_Glyphs, lo, 0).r, texelFetch(u_Glyphs, ivec2(hi.x, lo.y), 0).r,
                  texelFetch(u_Glyphs, ivec2(lo.x, hi.y), 0).r, texelFetch(u_Glyphs, hi, 0).r);
    vec4 c = floor(clamp(s * v_Ramp.x + v_Ramp.y, 0.0, 1.0) * 255.0 + 0.5) / 255.0;
    a = mix(mix(c.x, c.y, f.x), mix(c.z, c.w, f.x), f.y);
  }
  o_Color = vec4(1.0, 1.0, 1.0, a) * v_Color;
}
)";
}

// Draw three vertices: ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), so corners at (-1, -1),
// (3, -1) and (-1, 3). The part inside the screen has v_Uv from 0 to 1.
std::string FullscreenVertex(bool gles) {
  return Header(gles) + R"(
out vec2 v_Uv;
void main() {
  // One triangle covering the screen, no vertex buffer needed.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_Uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The brightest channel decides, so a pure blue counts as much as a white of the same peak, and
// scaling the whole colour by k keeps its hue. With a threshold of 0.8, k is 0 up to 0.8, 0.5 at
// 0.925 and 1 from 1.05; the soft step avoids a hard edge around the glow.
std::string BrightPassFragment(bool gles) {
  return Header(gles) + R"(
in vec2 v_Uv;
uniform sampler2D u_Source;
uniform vec2 u_TexelSize;
uniform float u_Threshold;
out vec4 o_Color;
void main() {
  // 4 taps: a cheap box filter while downsampling.
  vec3 c = texture(u_Source, v_Uv + u_TexelSize * vec2(-0.5, -0.5)).rgb
         + texture(u_Source, v_Uv + u_TexelSize * vec2( 0.5, -0.5)).rgb
         + texture(u_Source, v_Uv + u_TexelSize * vec2(-0.5,  0.5)).rgb
         + texture(u_Source, v_Uv + u_TexelSize * vec2( 0.5,  0.5)).rgb;
  c *= 0.25;
  float bright = max(c.r, max(c.g, c.b));
  float k = smoothstep(u_Threshold, u_Threshold + 0.25, bright);
  o_Color = vec4(c * k, 1.0);
}
)";
}

// Blurs along u_Step only, so a round blur takes two passes, one per axis. The weights add up to
// 1, which keeps flat areas at their brightness. An offset of 1.38 texels lets one linear fetch
// blend texels 1 and 2, about 0.62 to 0.38; with nearest filtering the weights would be wrong.
std::string BlurFragment(bool gles) {
  return Header(gles) + R"(
in vec2 v_Uv;
uniform sampler2D u_Source;
uniform vec2 u_Step;  // texel offset along the blur direction
out vec4 o_Color;
void main() {
  // 9-tap Gaussian using linear filtering (5 fetches).
  vec3 c = texture(u_Source, v_Uv).rgb * 0.2270270270;
  c += texture(u_Source, v_Uv + u_Step * 1.3846153846).rgb * 0.3162162162;
  c += texture(u_Source, v_Uv - u_Step * 1.3846153846).rgb * 0.3162162162;
  c += texture(u_Source, v_Uv + u_Step * 3.2307692308).rgb * 0.0702702703;
  c += texture(u_Source, v_Uv - u_Step * 3.2307692308).rgb * 0.0702702703;
  o_Color = vec4(c, 1.0);
}
)";
}

std::string CompositeFragment(bool gles) {
  return Header(gles) + R"(
in vec2 v_Uv;
uniform sampler2D u_Scene;
uniform sampler2D u_Bloom;
uniform float u_Intensity;
out vec4 o_Color;
void main() {
  vec3 s = texture(u_Scene, v_Uv).rgb;
  vec3 b = texture(u_Bloom, v_Uv).rgb * u_Intensity;
  o_Color = vec4(s + b - s * b * 0.5, 1.0);
}
)";
}

}  // namespace engine::shaders
