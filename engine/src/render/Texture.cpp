#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/GraphicsDevice.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {
namespace {

// Uploads levels 1.. of the chain under `level0`, each the 2 x 2 average of the one above
// (a last odd row or column is left out, as GL's level sizes are rounded down). Made here rather
// than by glGenerateMipmap: a software driver compiles a blit program for that on first use and
// for each new texture shape, which costs far more than the averaging.
void UploadSmallerLevels(const std::vector<uint8_t>& level0, int width, int height, int channels, GLenum internal,
                         GLenum format) {
  std::vector<uint8_t> above = level0, below;
  for (int level = 1; width > 1 || height > 1; ++level) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    below.resize(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
      const uint8_t* r0 = &above[static_cast<size_t>(std::min(2 * y, height - 1)) * width * channels];
      const uint8_t* r1 = &above[static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width * channels];
      uint8_t* out = &below[static_cast<size_t>(y) * w * channels];
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, width - 1) * channels, x1 = std::min(2 * x + 1, width - 1) * channels;
        for (int c = 0; c < channels; ++c)
          out[x * channels + c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, below.data());
    above.swap(below);
    width = w;
    height = h;
  }
}

// WebGL 2 has no texture swizzle, so in the browser every picture goes up as RGBA.
#ifdef __EMSCRIPTEN__
constexpr bool kSwizzles = false;
#else
constexpr bool kSwizzles = true;
#endif

enum class GreyLayout { None, Opaque, WithAlpha };

// Whether every RGBA pixel has red = green = blue, and whether all of them are opaque too.
GreyLayout GreyLayoutOf(const std::vector<uint8_t>& rgba) {
  bool opaque = true;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2]) return GreyLayout::None;
    opaque = opaque && rgba[i + 3] == 255;
  }
  return opaque ? GreyLayout::Opaque : GreyLayout::WithAlpha;
}

std::vector<uint8_t> PackGrey(const std::vector<uint8_t>& rgba, GreyLayout layout) {
  const size_t pixels = rgba.size() / 4, channels = layout == GreyLayout::WithAlpha ? 2 : 1;
  std::vector<uint8_t> out(pixels * channels);
  for (size_t i = 0; i < pixels; ++i) {
    out[i * channels] = rgba[i * 4];
    if (channels == 2) out[i * 2 + 1] = rgba[i * 4 + 3];
  }
  return out;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromImage(const Image& image, TextureSampling sampling,
                                            std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->sampling_ = sampling;
  t->name_ = std::move(name);
  t->Update(image);
  return t;
}

std::shared_ptr<Texture> Texture::FromR8(int width, int height, const uint8_t* data,
                                         TextureSampling sampling, std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->sampling_ = sampling;
  t->name_ = std::move(name);
  t->UpdateR8(width, height, data);
  return t;
}

std::shared_ptr<Texture> Texture::FromSource(int width, int height, Source source, TextureSampling sampling,
                                             std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->sampling_ = sampling;
  t->name_ = std::move(name);
  t->format_ = TextureFormat::RGBA8;
  t->width_ = width;
  t->height_ = height;
  t->source_ = std::move(source);
  return t;
}

std::shared_ptr<Texture> Texture::FromSourceR8(int width, int height, SourceR8 source, TextureSampling sampling,
                                               std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->sampling_ = sampling;
  t->name_ = std::move(name);
  t->format_ = TextureFormat::R8;
  t->width_ = width;
  t->height_ = height;
  t->sourceR8_ = std::move(source);
  return t;
}

void Texture::Resupply(int width, int height) {
  width_ = width;
  height_ = height;
  std::vector<uint8_t>().swap(pixels_);
  dirty_ = true;
}

Texture::~Texture() {
  if (handle_ && generation_ == GlContextGeneration()) {
    glDeleteTextures(1, &handle_);
    gl::State::Get().Deleted(gl::State::Object::Texture, handle_);
  }
}

void Texture::Update(const Image& image) {
  source_ = nullptr;  // these pixels are the texture now
  sourceR8_ = nullptr;
  Store(image);
  dirty_ = true;
}

void Texture::Store(const Image& image) {
  format_ = TextureFormat::RGBA8;
  width_ = image.width;
  height_ = image.height;
  // Images are top row first; uv v = 0 is the bottom, which GL stores first.
  const size_t row = static_cast<size_t>(width_) * 4;
  pixels_.resize(row * height_);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&pixels_[y * row], &image.pixels[(height_ - 1 - y) * row], row);
}

void Texture::UpdateR8(int width, int height, const uint8_t* data) {
  source_ = nullptr;
  sourceR8_ = nullptr;
  StoreR8(width, height, data);
  dirty_ = true;
}

void Texture::StoreR8(int width, int height, const uint8_t* data) {
  format_ = TextureFormat::R8;
  width_ = width;
  height_ = height;
  // Rows come top row first like an Image; stored bottom row first so v = 0 is the bottom here
  // too (an atlas pixel row y is at v = 1 - y / height).
  pixels_.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels_[static_cast<size_t>(y) * width],
                &data[static_cast<size_t>(height - 1 - y) * width], width);
}

void Texture::ReadSource() {
  if (!source_ || !pixels_.empty() || Uploaded()) return;
  Image image;
  if (source_(image) && image.width == width_ && image.height == height_) Store(image);
}

bool Texture::Uploaded() const { return handle_ != 0 && !dirty_ && generation_ == GlContextGeneration(); }

unsigned Texture::Handle() const {
  if (generation_ != GlContextGeneration()) {
    handle_ = 0;  // made under a context that is gone
    dirty_ = true;
  }
  if (!dirty_) return handle_;
  if (width_ <= 0 || height_ <= 0) return 0;
  if (source_ && pixels_.empty()) {
    Image image;
    if (!source_(image) || image.width != width_ || image.height != height_) return 0;
    const_cast<Texture*>(this)->Store(image);
  }
  if (sourceR8_ && pixels_.empty()) {
    std::vector<uint8_t> rows;
    if (!sourceR8_(width_, height_, rows) || rows.size() != static_cast<size_t>(width_) * height_) return 0;
    const_cast<Texture*>(this)->StoreR8(width_, height_, rows.data());
  }
  if (!handle_) glGenTextures(1, &handle_);
  generation_ = GlContextGeneration();
  gl::State::Get().BindTexture(gl::State::Get().ActiveUnit(), handle_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<uint8_t>* level0 = &pixels_;
  std::vector<uint8_t> packed;
  int channels = 4;
  GLenum internal = GL_RGBA8, layout = GL_RGBA;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  if (format_ == TextureFormat::R8) {
    channels = 1;
    internal = GL_R8;
    layout = GL_RED;
  } else if (const GreyLayout grey = kSwizzles ? GreyLayoutOf(pixels_) : GreyLayout::None; grey != GreyLayout::None) {
    // A grey picture goes up as one channel (two with alpha): the driver keeps a quarter (half)
    // of the bytes, and the swizzle makes it sample exactly as the RGBA would.
    const bool alpha = grey == GreyLayout::WithAlpha;
    packed = PackGrey(pixels_, grey);
    level0 = &packed;
    channels = alpha ? 2 : 1;
    internal = alpha ? GL_RG8 : GL_R8;
    layout = alpha ? GL_RG : GL_RED;
    swizzle[1] = swizzle[2] = GL_RED;
    swizzle[3] = alpha ? GL_GREEN : GL_ONE;
  }
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width_, height_, 0, layout, GL_UNSIGNED_BYTE,
               level0->data());
  gl::Counted().uploadBytes += static_cast<int64_t>(level0->size());
  if (kSwizzles) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  }
  const GLint wrap = sampling_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint mag = sampling_.linear ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (sampling_.mipmaps) {
    UploadSmallerLevels(*level0, width_, height_, channels, internal, layout);
    min = sampling_.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  dirty_ = false;
  if (source_ || sourceR8_) std::vector<uint8_t>().swap(const_cast<Texture*>(this)->pixels_);  // made again if needed
  return handle_;
}

}  // namespace engine
