#pragma once

// A car paint colour, channels in [0, 1].
struct ColorData {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;

  ColorData() = default;
  ColorData(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
};
