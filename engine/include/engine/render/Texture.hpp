#pragma once
// A texture: a CPU copy (so it survives a new GL context) uploaded to the GPU on first use.
// RGBA8 for pictures; R8 for a font atlas (the UI shader reads it as coverage). Both take rows
// top row first; in uv space v = 0 is the bottom row, so pixel row y sits at v = 1 - y / height.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.hpp"
#include "engine/render/ProceduralTextures.hpp"

namespace engine {

enum class TextureFormat { RGBA8, R8 };

class Texture {
 public:
  static std::shared_ptr<Texture> FromImage(const Image& image, TextureSampling sampling = {},
                                            std::string name = "");
  static std::shared_ptr<Texture> FromR8(int width, int height, const uint8_t* data,
                                         TextureSampling sampling = {}, std::string name = "");
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Replaces the pixels (same format); uploaded again on next use.
  void Update(const Image& image);
  void UpdateR8(int width, int height, const uint8_t* data);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  const TextureSampling& Sampling() const { return sampling_; }
  const std::string& Name() const { return name_; }

  // GL name, uploading first if needed; needs a current context. 0 on failure.
  unsigned Handle() const;

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  TextureSampling sampling_;
  std::string name_;
  std::vector<uint8_t> pixels_;  // bottom row first, as GL wants it
  mutable unsigned handle_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace engine
