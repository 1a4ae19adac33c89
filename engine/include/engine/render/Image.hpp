#pragma once
// An RGBA8 picture in memory, top row first (as it is seen and as PNG files store it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, top row first

  Image() = default;
  Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

  bool Empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 At(int x, int y) const;  // (0, 0) is the top-left pixel
  void Set(int x, int y, glm::u8vec4 c);
  // Stores a colour given in 0..1 (clamped).
  void SetF(int x, int y, const glm::vec4& c);
  void FlipVertically();

  bool SavePng(const std::string& path) const;
  // The same picture in the fewest channels that hold it exactly (grey, grey and alpha, RGB or
  // RGBA), for files shipped with the game; LoadPng gives RGBA back either way.
  bool SavePngCompact(const std::string& path) const;
  // What SavePngCompact stores: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; and the pixels in
  // that many channels.
  int FewestChannels() const;
  std::vector<uint8_t> Packed(int channels) const;
  static bool LoadPng(const std::string& path, Image& out);
  // Decodes PNG or JPEG bytes from outside (a download). The size is read from the header first:
  // a picture wider or taller than `maxSide` is refused before any pixel memory is taken. On
  // failure `out` is untouched and `why` says what was wrong.
  static bool Decode(std::string_view bytes, Image& out, int maxSide = 2048, std::string* why = nullptr);
};

}  // namespace engine
