/*
 * Holds pictures as rows of 8-bit RGBA, four bytes a pixel without padding, and reads and writes
 * them through stb. Loading expands every source to four channels, so the pixel access and saving
 * code handles a single layout. SavePngCompact goes the other way: FewestChannels finds what the
 * pixels really use and Packed drops the rest before writing. Decode takes bytes from memory and
 * checks their size and dimensions before it decodes the pixels.
 */
#include "engine/render/Image.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// Static so another module may carry its own copy of stb without clashing at link time.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace engine {

Image::Image(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
  // Negative sides count as 0 and give an empty buffer. The cast makes the product size_t, so
  // large pictures do not overflow int; 2 x 3 pixels take 24 bytes.
  pixels.resize(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &fill[0], 4);
}

glm::u8vec4 Image::At(int x, int y) const {
  // Outside the picture reads as transparent black, and Set ignores such writes, so callers may
  // run over the edges.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::memcpy(&pixels[(static_cast<size_t>(y) * width + x) * 4], &c[0], 4);
}

void Image::SetF(int x, int y, const glm::vec4& c) {
  // Adding 0.5 rounds to the nearest value, as the conversion cuts off the fraction: 0.5 becomes
  // 128, and 1.0 becomes 255.5 and then 255.
  glm::vec4 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  Set(x, y, glm::u8vec4(k));
}

void Image::FlipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change places,
  // and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &pixels[y * row];
    uint8_t* b = &pixels[(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool Image::SavePng(const std::string& path) const {
  if (Empty()) return false;
  return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

// Returns 1 for opaque grey, 2 for grey with alpha, 3 for opaque colour and 4 for the rest. These
// match the channel counts stb writes.
int Image::FewestChannels() const {
  bool opaque = true, grey = true;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    opaque = opaque && pixels[i + 3] == 255;
    grey = grey && pixels[i] == pixels[i + 1] && pixels[i] == pixels[i + 2];
  }
  return grey ? (opaque ? 1 : 2) : (opaque ? 3 : 4);
}

std::vector<uint8_t> Image::Packed(int channels) const {
  // Row n lists which of the RGBA bytes to keep for n channels. Grey keeps red alone, which loses
  // nothing when the three colours are equal.
  static constexpr int kKeep[5][4] = {{}, {0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
  // Keeps the index inside the table.
  channels = std::clamp(channels, 1, 4);
  std::vector<uint8_t> packed;
  packed.reserve(pixels.size() / 4 * channels);
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (int c = 0; c < channels; ++c) packed.push_back(pixels[i + kKeep[channels][c]]);
  return packed;
}

bool Image::SavePngCompact(const std::string& path) const {
  if (Empty()) return false;
  const int channels = FewestChannels();
  const std::vector<uint8_t> packed = Packed(channels);
  return stbi_write_png(path.c_str(), width, height, channels, packed.data(), width * channels) != 0;
}

bool Image::LoadPng(const std::string& path, Image& out) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds. `out` is touched only after a successful load.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

namespace {

// Needs four readable bytes from `at`. Going through uint8_t stops bytes above 127 from being
// sign-extended; 00 00 01 02 gives 258.
uint32_t BigEndian32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

// A PNG's empty image-data chunks carry nothing, but stb_image copies one into a buffer it has not
// made yet (a copy to a null pointer) when it comes first. They are left out before decoding;
// `storage` holds the bytes when something was left out. Anything unusual past the chunks read
// is passed on as it is, for the decoder to judge.
std::string_view WithoutEmptyImageData(std::string_view bytes, std::string& storage) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) != kSignature) return bytes;
  size_t at = 8;
  bool dropped = false;
  storage.assign(bytes.substr(0, 8));
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes is the
  // smallest one.
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian32(bytes, at);
    // Subtracting from the size, which the loop condition keeps from going below zero, avoids the
    // overflow that adding a huge length could cause.
    if (length > bytes.size() - at - 12) break;
    if (length == 0 && bytes.substr(at + 4, 4) == "IDAT") dropped = true;
    else storage.append(bytes.substr(at, 12 + length));
    at += 12 + length;
  }
  if (!dropped) return bytes;
  storage.append(bytes.substr(at));
  // The result points into `storage`, so the caller must keep that alive as long as the view is in
  // use.
  return storage;
}

}  // namespace

bool Image::Decode(std::string_view bytes, Image& out, int maxSide, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  std::string storage;
  bytes = WithoutEmptyImageData(bytes, storage);
  // stb takes the length as an int.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("no picture bytes");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  // Reads only the header, so a picture with too large a side is refused before memory for its
  // pixels is allocated.
  if (!stbi_info_from_memory(data, len, &w, &h, &n)) return fail("not a PNG or JPEG picture");
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                std::to_string(maxSide) + " a side");
  unsigned char* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!pixels) return fail(std::string("broken picture: ") + stbi_failure_reason());
  out.width = w;
  out.height = h;
  out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
