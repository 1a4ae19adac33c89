// The generated looks. Every texture is a function of (u, v) with v = 0 at the bottom, the way
// the meshes map them: on the road u runs across (0 left edge, 1 right edge) and v along the
// direction of travel. Dark ground, bright lines, high contrast.
#include "engine/render/ProceduralTextures.hpp"

#include "engine/render/RenderLog.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
using Shade = std::function<glm::vec4(float u, float v)>;

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
// 1 inside a band of half width `w` around `c`, soft over `aa`.
float Band(float x, float c, float w, float aa) { return 1.0f - Smooth(w, w + aa, std::fabs(x - c)); }
float Glow(float x, float c, float falloff) { return std::exp(-std::fabs(x - c) / falloff); }

// Tileable value noise: lattice of `period` cells, wrapping.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
float Noise(float u, float v, int period, int seed) {
  float x = u * period, y = v * period;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto w = [period](int i) { return ((i % period) + period) % period; };
  float a = Hash(w(x0), w(y0), seed), b = Hash(w(x0 + 1), w(y0), seed);
  float c = Hash(w(x0), w(y0 + 1), seed), d = Hash(w(x0 + 1), w(y0 + 1), seed);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}
float Grain(float u, float v, int seed) {
  return 0.5f * Noise(u, v, 64, seed) + 0.3f * Noise(u, v, 16, seed + 1) +
         0.2f * Noise(u, v, 128, seed + 2);
}

glm::vec3 Asphalt(float u, float v) {
  float g = Grain(u, v, 7);
  return glm::vec3(0.045f, 0.05f, 0.065f) + glm::vec3(0.03f) * g;
}

// Bright neon line: a near-white core with a coloured halo.
glm::vec3 NeonLine(float x, float c, float w, float falloff, glm::vec3 colour) {
  float core = Band(x, c, w, 0.006f);
  float halo = Glow(x, c, falloff) * 0.7f;
  return glm::mix(colour, glm::vec3(1.0f), 0.55f) * core + colour * halo * (1.0f - core);
}

// Distance from p to the segment a-b.
float SegDist(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Signed distance to a closed polygon (negative inside), even-odd rule.
float PolyDist(glm::vec2 p, const std::vector<glm::vec2>& poly) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    d = std::min(d, SegDist(p, poly[j], poly[i]));
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

float RoundedBoxDist(glm::vec2 p, glm::vec2 half, float r) {
  glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Coverage of a shape from its signed distance in uv units, anti-aliased over ~1.2 pixels.
float Cover(float d, int size) { return 1.0f - Smooth(-0.6f / size, 0.6f / size, d); }

glm::vec4 WhiteAlpha(float a) { return {1.0f, 1.0f, 1.0f, std::clamp(a, 0.0f, 1.0f)}; }

// ------------------------------------------------------------ track looks

glm::vec4 Road(float u, float v, glm::vec3 c) {
  glm::vec3 col = Asphalt(u, v);
  // Raised kerb strips outside the edge lines, then the lines, then a dashed centre line.
  float kerb = (u < 0.035f || u > 0.965f) ? 1.0f : 0.0f;
  col = glm::mix(col, c * 0.18f + glm::vec3(0.02f), kerb);
  col += NeonLine(u, 0.07f, 0.014f, 0.02f, c) + NeonLine(u, 0.93f, 0.014f, 0.02f, c);
  float dash = Band(std::fmod(v * 2.0f, 1.0f), 0.5f, 0.25f, 0.02f);
  col += NeonLine(u, 0.5f, 0.006f, 0.008f, c) * dash * 0.45f;
  return {col, 1.0f};
}

glm::vec4 Curve(float u, float v, glm::vec3 c, int chevrons) {
  glm::vec4 base = Road(u, v, c);
  // Chevrons pointing the way of travel (+v) in the middle of the lane.
  float d = 1e9f;
  for (int k = 0; k < chevrons; ++k) {
    float v0 = (k + 0.3f) / chevrons, h = 0.38f / chevrons;
    glm::vec2 p(u, v);
    d = std::min(d, std::min(SegDist(p, {0.36f, v0}, {0.5f, v0 + h}),
                             SegDist(p, {0.64f, v0}, {0.5f, v0 + h})));
  }
  float mark = 1.0f - Smooth(0.012f, 0.02f, d);
  glm::vec3 col = glm::vec3(base) + c * mark * 0.55f + c * std::exp(-d / 0.03f) * 0.12f;
  return {col, 1.0f};
}

glm::vec4 GroundGridLook(float u, float v, glm::vec3 c, float cells, float strength) {
  glm::vec3 col = glm::vec3(0.025f, 0.03f, 0.04f) + glm::vec3(0.015f) * Grain(u, v, 3);
  float fu = std::fmod(u * cells, 1.0f), fv = std::fmod(v * cells, 1.0f);
  float line = std::max(Band(fu, 0.0f, 0.02f, 0.02f) + Band(fu, 1.0f, 0.02f, 0.02f),
                        Band(fv, 0.0f, 0.02f, 0.02f) + Band(fv, 1.0f, 0.02f, 0.02f));
  col += c * std::min(line, 1.0f) * strength;
  return {col, 1.0f};
}

glm::vec4 StartLine(float u, float v, glm::vec3 c) {
  glm::vec3 col = Asphalt(u, v);
  if (u > 0.1f && u < 0.9f) {
    int cu = static_cast<int>(std::floor((u - 0.1f) / 0.8f * 8.0f));
    int cv = static_cast<int>(std::floor(v * 4.0f));
    bool white = ((cu + cv) & 1) == 0;
    col = white ? glm::vec3(0.92f) : glm::vec3(0.04f);
  }
  col += NeonLine(u, 0.07f, 0.014f, 0.02f, c) + NeonLine(u, 0.93f, 0.014f, 0.02f, c);
  return {glm::min(col, glm::vec3(1.0f)), 1.0f};
}

glm::vec4 Laser(float u, float v, glm::vec3 c) {
  // Horizontal beam across v; additive, so colour and alpha both carry the intensity.
  float core = std::exp(-std::pow((v - 0.5f) / 0.05f, 2.0f));
  float halo = std::exp(-std::fabs(v - 0.5f) / 0.12f) * 0.6f;
  float flicker = 0.85f + 0.15f * Noise(u, 0.0f, 8, 11);
  glm::vec3 col = (glm::mix(c, glm::vec3(1.0f), 0.6f) * core + c * halo) * flicker;
  return {glm::min(col, glm::vec3(1.0f)), std::clamp(core + halo, 0.0f, 1.0f)};
}

glm::vec4 Pillar(float u, float v, glm::vec3 c) {
  // u runs round the pillar, v up it.
  glm::vec3 col = glm::vec3(0.07f, 0.08f, 0.1f) + glm::vec3(0.03f) * Grain(u, v * 0.25f, 5);
  col *= 0.8f + 0.2f * std::cos(u * 2.0f * kPi * 4.0f);  // facets
  col += NeonLine(u, 0.25f, 0.012f, 0.02f, c) + NeonLine(u, 0.75f, 0.012f, 0.02f, c);
  col += NeonLine(v, 0.06f, 0.02f, 0.03f, c) + NeonLine(v, 0.94f, 0.02f, 0.03f, c);
  return {glm::min(col, glm::vec3(1.0f)), 1.0f};
}

glm::vec4 Barrel(float u, float v, glm::vec3 c) {
  glm::vec3 col = c * 0.22f + glm::vec3(0.02f);
  col *= 0.75f + 0.25f * Grain(u, v, 9);
  // Hazard stripes round the middle, bright hoops top and bottom.
  if (v > 0.38f && v < 0.62f) {
    float s = std::fmod((u * 12.0f + v * 3.0f), 1.0f);
    col = s < 0.5f ? glm::mix(c, glm::vec3(1.0f), 0.35f) : glm::vec3(0.03f);
  }
  col += NeonLine(v, 0.16f, 0.025f, 0.03f, c) + NeonLine(v, 0.84f, 0.025f, 0.03f, c);
  return {glm::min(col, glm::vec3(1.0f)), 1.0f};
}

// ------------------------------------------------------------ scenery themes
// Three themes of the scenery beside the track: 0 night city, 1 timber yard, 2 frost. The floor
// lies over the scheme-tinted ground with alpha, so the night theme's is empty (the ground as it
// is) and the others let a little of the scheme's colour through.

glm::vec4 ThemeFloor(float u, float v, int theme) {
  if (theme == 0) return {0.0f, 0.0f, 0.0f, 0.0f};
  if (theme == 1) {
    // Teak deck: sixteen planks a tile running along v, butt joints staggered plank by plank.
    const float pu = u * 16.0f;
    const int plank = static_cast<int>(std::floor(pu));
    const float across = pu - plank;
    const float along = std::fmod(v * 2.0f + Hash(plank, 0, 41) * 0.9f, 1.0f);
    const float grain = Noise(across * 0.0625f + plank * 0.0625f, v * 0.5f, 32, 43) * 0.6f +
                        0.4f * Noise(u, v * 4.0f, 64, 44);
    const float tone = 0.8f + 0.35f * Hash(plank, 1, 45);
    glm::vec3 col = glm::vec3(0.55f, 0.32f, 0.15f) * tone * (0.78f + 0.3f * grain);
    const float seam = std::max(Band(across, 0.0f, 0.04f, 0.04f) + Band(across, 1.0f, 0.04f, 0.04f),
                                Band(along, 0.0f, 0.008f, 0.01f) + Band(along, 1.0f, 0.008f, 0.01f));
    col = glm::mix(col, glm::vec3(0.1f, 0.05f, 0.02f), std::min(seam, 1.0f));
    return {col, 0.92f};
  }
  // Frost: pale ice tiles, eight a side, with bright joints and a faint fine crack here and there.
  const float fu = std::fmod(u * 8.0f, 1.0f), fv = std::fmod(v * 8.0f, 1.0f);
  const int tu = static_cast<int>(std::floor(u * 8.0f)), tv = static_cast<int>(std::floor(v * 8.0f));
  const float frost = Grain(u, v, 51);
  glm::vec3 col = glm::vec3(0.28f, 0.5f, 0.78f) * (0.85f + 0.25f * Hash(tu, tv, 52)) + glm::vec3(0.06f, 0.08f, 0.1f) * frost;
  const float joint = std::max(Band(fu, 0.0f, 0.02f, 0.02f) + Band(fu, 1.0f, 0.02f, 0.02f),
                               Band(fv, 0.0f, 0.02f, 0.02f) + Band(fv, 1.0f, 0.02f, 0.02f));
  const float crack = Band(Noise(u, v, 6, 53), 0.5f, 0.004f, 0.006f);
  col = glm::mix(col, glm::vec3(0.7f, 0.86f, 1.0f), std::min(joint + crack * 0.35f, 1.0f));
  return {glm::min(col, glm::vec3(1.0f)), 0.88f};
}

// A block's face (every face of the box takes the whole texture).
glm::vec4 ThemeBlock(float u, float v, int theme) {
  if (theme == 0) {
    // A dark glass tower: a grid of windows, some lit.
    glm::vec3 col = glm::vec3(0.05f, 0.07f, 0.11f) + glm::vec3(0.03f) * Grain(u, v, 61);
    const int wu = static_cast<int>(std::floor(u * 4.0f)), wv = static_cast<int>(std::floor(v * 6.0f));
    const float fu = std::fmod(u * 4.0f, 1.0f), fv = std::fmod(v * 6.0f, 1.0f);
    const float window = Band(fu, 0.5f, 0.3f, 0.04f) * Band(fv, 0.5f, 0.28f, 0.04f);
    const bool lit = Hash(wu, wv, 62) > 0.45f;
    col = glm::mix(col, lit ? glm::vec3(0.75f, 0.95f, 1.0f) : glm::vec3(0.1f, 0.16f, 0.24f), window);
    return {col, 1.0f};
  }
  if (theme == 1) {
    // A wooden crate: boards across, a frame round the face and one diagonal brace.
    const float board = std::fmod(v * 5.0f, 1.0f);
    const int row = static_cast<int>(std::floor(v * 5.0f));
    glm::vec3 col = glm::vec3(0.72f, 0.46f, 0.22f) * (0.85f + 0.25f * Hash(row, 0, 63)) *
                    (0.8f + 0.25f * Noise(u * 0.25f, v * 2.0f + row, 32, 64));
    col = glm::mix(col, glm::vec3(0.22f, 0.12f, 0.05f), Band(board, 0.0f, 0.02f, 0.02f) + Band(board, 1.0f, 0.02f, 0.02f));
    const float frame = std::min({u, 1.0f - u, v, 1.0f - v});
    const float brace = SegDist({u, v}, {0.1f, 0.1f}, {0.9f, 0.9f});
    const glm::vec3 dark(0.45f, 0.26f, 0.11f);
    if (frame < 0.1f || brace < 0.06f) col = dark * (0.9f + 0.2f * Noise(u, v, 16, 65));
    col = glm::mix(col, glm::vec3(0.12f, 0.06f, 0.02f), Band(frame, 0.1f, 0.006f, 0.008f));
    return {col, 1.0f};
  }
  // An ice block: pale blue, bright bevelled edges, a crack or two.
  const float edge = std::min({u, 1.0f - u, v, 1.0f - v});
  glm::vec3 col = glm::vec3(0.55f, 0.78f, 0.92f) + glm::vec3(0.1f) * Grain(u, v, 66);
  col = glm::mix(col, glm::vec3(0.95f, 0.99f, 1.0f), 1.0f - Smooth(0.0f, 0.09f, edge));
  col = glm::mix(col, glm::vec3(0.9f, 0.97f, 1.0f), Band(Noise(u, v, 6, 67), 0.5f, 0.008f, 0.008f) * 0.8f);
  return {glm::min(col, glm::vec3(1.0f)), 1.0f};
}

// The second kind of block beside the track.
glm::vec4 ThemeWood(float u, float v, int theme) {
  if (theme == 0) {
    // Dark concrete with two neon bands.
    glm::vec3 col = glm::vec3(0.09f, 0.09f, 0.11f) * (0.8f + 0.4f * Grain(u, v, 71));
    col += NeonLine(v, 0.3f, 0.02f, 0.03f, {0.3f, 0.8f, 1.0f}) + NeonLine(v, 0.7f, 0.02f, 0.03f, {0.3f, 0.8f, 1.0f});
    return {glm::min(col, glm::vec3(1.0f)), 1.0f};
  }
  if (theme == 1) {
    // Stacked logs seen from the side: round ends with rings.
    const float fv = std::fmod(v * 3.0f, 1.0f);
    const float fu = std::fmod(u * 3.0f, 1.0f);
    const float r = glm::length(glm::vec2(fu - 0.5f, fv - 0.5f));
    glm::vec3 col = glm::vec3(0.3f, 0.17f, 0.07f);
    if (r < 0.46f) {
      const float rings = 0.5f + 0.5f * std::cos(r * 60.0f);
      col = glm::mix(glm::vec3(0.85f, 0.62f, 0.36f), glm::vec3(0.68f, 0.45f, 0.22f), rings * 0.6f);
      col = glm::mix(col, glm::vec3(0.38f, 0.2f, 0.08f), Smooth(0.38f, 0.46f, r));
    }
    return {col, 1.0f};
  }
  // Grey-blue stone under a cap of snow.
  glm::vec3 col = glm::vec3(0.42f, 0.47f, 0.55f) * (0.75f + 0.45f * Grain(u, v, 72));
  const float snow = Smooth(0.72f, 0.78f, v + 0.06f * Noise(u, 0.0f, 8, 73));
  col = glm::mix(col, glm::vec3(0.96f, 0.98f, 1.0f), snow);
  return {glm::min(col, glm::vec3(1.0f)), 1.0f};
}

// ------------------------------------------------------------ UI shapes and sprites

std::vector<glm::vec2> StarPolygon() {
  std::vector<glm::vec2> p;
  for (int i = 0; i < 10; ++i) {
    float a = kPi * 0.5f + i * kPi / 5.0f;
    float r = i % 2 == 0 ? 0.47f : 0.2f;
    p.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
  }
  return p;
}

std::vector<glm::vec2> HeartPolygon() {
  std::vector<glm::vec2> p;
  for (int i = 0; i < 96; ++i) {
    float t = 2.0f * kPi * i / 96.0f, s = std::sin(t);
    float x = 16.0f * s * s * s;
    float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    p.push_back({0.5f + x / 36.0f, 0.5f + (y + 2.5f) / 36.0f});
  }
  return p;
}

std::vector<glm::vec2> DiamondPolygon() {
  return {{0.3f, 0.82f}, {0.7f, 0.82f}, {0.92f, 0.6f}, {0.5f, 0.1f}, {0.08f, 0.6f}};
}

glm::vec4 ShapeFromPoly(float u, float v, const std::vector<glm::vec2>& poly, int size) {
  return WhiteAlpha(Cover(PolyDist({u, v}, poly), size));
}

glm::vec4 DiamondIcon(float u, float v, int size) {
  float a = Cover(PolyDist({u, v}, DiamondPolygon()), size);
  // Facet lines so the gem reads as cut, not as a flat kite.
  glm::vec2 p(u, v);
  float f = std::min({SegDist(p, {0.08f, 0.6f}, {0.92f, 0.6f}), SegDist(p, {0.3f, 0.82f}, {0.4f, 0.6f}),
                      SegDist(p, {0.7f, 0.82f}, {0.6f, 0.6f}), SegDist(p, {0.4f, 0.6f}, {0.5f, 0.1f}),
                      SegDist(p, {0.6f, 0.6f}, {0.5f, 0.1f})});
  float line = 1.0f - Smooth(0.008f, 0.018f, f);
  float shade = v > 0.6f ? 1.0f : 0.82f;
  return {glm::vec3(shade * (1.0f - 0.35f * line)), a};
}

glm::vec4 Toggle(float u, float v, bool on) {
  // 2:1 pill; in pill units x in [0, 2], y in [0, 1].
  glm::vec2 p(u * 2.0f - 1.0f, v - 0.5f);
  float pill = RoundedBoxDist(p, {0.96f, 0.46f}, 0.46f);
  glm::vec2 knobAt(on ? 0.5f : -0.5f, 0.0f);
  float knob = glm::length(p - knobAt) - 0.36f;
  const int px = 128;  // pixels per pill unit
  if (on) {
    float gap = glm::length(p - knobAt) - 0.41f;
    float fill = Cover(pill, px);
    float k = Cover(knob, px);
    float g = Cover(gap, px) - k;  // dark ring between the knob and the track
    return {glm::vec3(1.0f - 0.75f * g), fill};
  }
  float outline = Cover(std::fabs(pill + 0.04f) - 0.035f, px);
  float k = Cover(knob, px);
  return WhiteAlpha(std::max(outline, k));
}

glm::vec4 SkidMark(float u, float v) {
  float edge = Smooth(0.0f, 0.18f, u) * Smooth(0.0f, 0.18f, 1.0f - u);
  float streaks = 0.55f + 0.45f * Noise(u, 0.0f, 24, 21);
  float along = 0.85f + 0.15f * Noise(u, v, 8, 22);
  return {glm::vec3(0.04f, 0.04f, 0.05f), 0.8f * edge * streaks * along};
}

struct Entry {
  int width, height;
  TextureSampling sampling;
  Shade shade;
};

const std::map<std::string, Entry>& Registry() {
  static const std::map<std::string, Entry> registry = [] {
    std::map<std::string, Entry> r;
    const TextureSampling tiled{true, true, true}, clamped{false, false, true},
        clampedMips{false, true, true};
    for (int s = 0; s < 4; ++s) {
      const glm::vec3 c = SchemeLightColour(s);
      const std::string k = "_" + std::to_string(s);
      r["Road" + k] = {256, 256, tiled, [c](float u, float v) { return Road(u, v, c); }};
      r["Curve90" + k] = {256, 256, tiled, [c](float u, float v) { return Curve(u, v, c, 1); }};
      r["Curve180" + k] = {256, 256, tiled, [c](float u, float v) { return Curve(u, v, c, 2); }};
      r["Curve270" + k] = {256, 256, tiled, [c](float u, float v) { return Curve(u, v, c, 3); }};
      r["Curve270Ground" + k] = {256, 256, tiled,
                                 [c](float u, float v) { return GroundGridLook(u, v, c, 4, 0.35f); }};
      r["StartLine" + k] = {256, 256, tiled, [c](float u, float v) { return StartLine(u, v, c); }};
      r["StartGround" + k] = {256, 256, tiled,
                              [c](float u, float v) { return GroundGridLook(u, v, c, 8, 0.5f); }};
      r["Laser" + k] = {128, 64, clampedMips, [c](float u, float v) { return Laser(u, v, c); }};
      r["Pillar" + k] = {128, 256, tiled, [c](float u, float v) { return Pillar(u, v, c); }};
      r["Barrel" + k] = {128, 128, tiled, [c](float u, float v) { return Barrel(u, v, c); }};
    }
    // The timber and frost looks are dimmed to stay under the glow's threshold once lit, so with
    // the glow on only the neon, the lit windows and the lamps shine.
    const float floorDim[3] = {1.0f, 0.75f, 0.65f}, blockDim[3] = {1.0f, 0.7f, 0.62f}, woodDim[3] = {1.0f, 0.7f, 0.6f};
    auto dim = [](glm::vec4 c, float f) { return glm::vec4(glm::vec3(c) * f, c.a); };
    for (int t = 0; t < 3; ++t) {
      const std::string k = "_" + std::to_string(t);
      const float fd = floorDim[t], bd = blockDim[t], wd = woodDim[t];
      r["ThemeFloor" + k] = {256, 256, tiled, [=](float u, float v) { return dim(ThemeFloor(u, v, t), fd); }};
      r["ThemeBlock" + k] = {128, 128, tiled, [=](float u, float v) { return dim(ThemeBlock(u, v, t), bd); }};
      r["ThemeWood" + k] = {128, 128, tiled, [=](float u, float v) { return dim(ThemeWood(u, v, t), wd); }};
    }
    // Ground grid: mid grey with white lines, so a dark tint gives the plane colour with lines
    // a little brighter when the material doubles it.
    r["Grid"] = {256, 256, tiled, [](float u, float v) {
                   float line = std::max({Band(u, 0.0f, 0.008f, 0.006f), Band(u, 1.0f, 0.008f, 0.006f),
                                          Band(v, 0.0f, 0.008f, 0.006f), Band(v, 1.0f, 0.008f, 0.006f)});
                   float sub = std::max(Band(u, 0.5f, 0.003f, 0.004f), Band(v, 0.5f, 0.003f, 0.004f));
                   float g = 0.5f + 0.5f * line + 0.18f * sub * (1.0f - line);
                   return glm::vec4(glm::vec3(g), 1.0f);
                 }};
    r["White"] = {4, 4, clamped, [](float, float) { return glm::vec4(1.0f); }};
    r["UI/RoundedPanel"] = {128, 128, clamped, [](float u, float v) {
                              return WhiteAlpha(Cover(RoundedBoxDist({u - 0.5f, v - 0.5f}, {0.49f, 0.49f}, 0.25f), 128));
                            }};
    r["UI/RoundedPanelOutline"] = {128, 128, clamped, [](float u, float v) {
                                     float d = RoundedBoxDist({u - 0.5f, v - 0.5f}, {0.49f, 0.49f}, 0.25f);
                                     return WhiteAlpha(Cover(std::fabs(d + 0.03f) - 0.025f, 128));
                                   }};
    r["UI/Star"] = {128, 128, clampedMips, [](float u, float v) { return ShapeFromPoly(u, v, StarPolygon(), 128); }};
    r["UI/Heart"] = {128, 128, clampedMips, [](float u, float v) { return ShapeFromPoly(u, v, HeartPolygon(), 128); }};
    r["UI/Diamond"] = {128, 128, clampedMips, [](float u, float v) { return DiamondIcon(u, v, 128); }};
    r["UI/ToggleOn"] = {256, 128, clamped, [](float u, float v) { return Toggle(u, v, true); }};
    r["UI/ToggleOff"] = {256, 128, clamped, [](float u, float v) { return Toggle(u, v, false); }};
    r["UI/Ring"] = {256, 256, clampedMips, [](float u, float v) {
                      float d = glm::length(glm::vec2(u - 0.5f, v - 0.5f));
                      return WhiteAlpha(Cover(std::fabs(d - 0.43f) - 0.05f, 256));
                    }};
    r["UI/Circle"] = {128, 128, clampedMips, [](float u, float v) {
                        return WhiteAlpha(Cover(glm::length(glm::vec2(u - 0.5f, v - 0.5f)) - 0.48f, 128));
                      }};
    r["Particle/SoftDot"] = {64, 64, clampedMips, [](float u, float v) {
                               float d = std::min(1.0f, glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f);
                               float a = std::exp(-d * d * 4.0f) * (1.0f - d * d);
                               return WhiteAlpha(a);
                             }};
    r["SkidMark"] = {64, 128, tiled, [](float u, float v) { return SkidMark(u, v); }};
    return r;
  }();
  return registry;
}

}  // namespace

glm::vec3 SchemeLightColour(int scheme) {
  static const glm::vec3 kLights[4] = {{13 / 255.0f, 1.0f, 246 / 255.0f},
                                       {0.0f, 168 / 255.0f, 40 / 255.0f},
                                       {173 / 255.0f, 61 / 255.0f, 1.0f},
                                       {219 / 255.0f, 104 / 255.0f, 1 / 255.0f}};
  return kLights[std::clamp(scheme, 0, 3)];
}

const std::vector<std::string>& ProceduralTextureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [k, v] : Registry()) n.push_back(k);
    return n;
  }();
  return names;
}

bool ProceduralTextureInfo(const std::string& name, int& width, int& height, TextureSampling& sampling) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return false;
  width = it->second.width;
  height = it->second.height;
  sampling = it->second.sampling;
  return true;
}

bool GenerateTexture(const std::string& name, Image& out, TextureSampling* sampling) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    out = Image();
    return false;
  }
  const Entry& e = it->second;
  out = Image(e.width, e.height);
  for (int y = 0; y < e.height; ++y)
    for (int x = 0; x < e.width; ++x) {
      float u = (x + 0.5f) / e.width, v = 1.0f - (y + 0.5f) / e.height;
      out.SetF(x, y, e.shade(u, v));
    }
  if (sampling) *sampling = e.sampling;
  return true;
}

std::string GeneratedTexturePath(const std::string& root, const std::string& name) {
  return root + "/Textures/" + name + ".png";
}

bool LoadGeneratedTexture(const std::string& root, const std::string& name, Image& out) {
  int width = 0, height = 0;
  TextureSampling sampling;
  if (!ProceduralTextureInfo(name, width, height, sampling)) return false;
  const std::string path = GeneratedTexturePath(root, name);
  if (Image::LoadPng(path, out) && out.width == width && out.height == height) return true;
  RenderWarning("generated texture " + path + " is missing or not " + std::to_string(width) + "x" +
                std::to_string(height) + " (was the texture step of the build run?); drawing it now");
  return GenerateTexture(name, out);
}

}  // namespace engine
