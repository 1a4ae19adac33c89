#include "engine/render/Texture.hpp"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "engine/render/GraphicsDevice.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {
namespace {

// The level under `above`: each pixel the 2 x 2 average of the ones above it (a last odd row or
// column is left out, as GL's level sizes are rounded down). Made here rather than by
// glGenerateMipmap: a software driver compiles a blit program for that on first use and for
// each new texture shape, which costs far more than the averaging.
std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& above, int width, int height, int channels) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<uint8_t> below(static_cast<size_t>(w) * h * channels);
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
  return below;
}

// A piece of an upload: one call's worth. Bigger levels go up in bands of rows of about this
// many bytes, so one frame never sends a whole big picture.
constexpr size_t kPieceBytes = 64 * 1024;

int64_t ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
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

// Bottom row first, as GL stores it, from rows given top row first.
std::vector<uint8_t> BottomRowFirst(const uint8_t* topRowFirst, size_t rowBytes, int height) {
  std::vector<uint8_t> out(rowBytes * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[y * rowBytes], &topRowFirst[(height - 1 - y) * rowBytes], rowBytes);
  return out;
}

// Every level of an upload from the pixels (bottom row first, RGBA8 or R8).
void MakeLevels(std::vector<uint8_t> pixels, TextureFormat format, int width, int height, bool mipmaps,
                Texture::Levels& out) {
  out = Texture::Levels();
  out.width = width;
  out.height = height;
  out.channels = 4;
  out.internal = GL_RGBA8;
  out.layout = GL_RGBA;
  const int identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  std::copy(identity, identity + 4, out.swizzle);
  if (format == TextureFormat::R8) {
    out.channels = 1;
    out.internal = GL_R8;
    out.layout = GL_RED;
  } else if (const GreyLayout grey = kSwizzles ? GreyLayoutOf(pixels) : GreyLayout::None; grey != GreyLayout::None) {
    // A grey picture goes up as one channel (two with alpha): the driver keeps a quarter (half)
    // of the bytes, and the swizzle makes it sample exactly as the RGBA would.
    const bool alpha = grey == GreyLayout::WithAlpha;
    pixels = PackGrey(pixels, grey);
    out.channels = alpha ? 2 : 1;
    out.internal = alpha ? GL_RG8 : GL_R8;
    out.layout = alpha ? GL_RG : GL_RED;
    out.swizzle[1] = out.swizzle[2] = GL_RED;
    out.swizzle[3] = alpha ? GL_GREEN : GL_ONE;
  }
  out.bytes.push_back(std::move(pixels));
  for (int w = width, h = height; mipmaps && (w > 1 || h > 1); w = std::max(1, w / 2), h = std::max(1, h / 2))
    out.bytes.push_back(HalfLevel(out.bytes.back(), w, h, out.channels));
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
  Changed();
}

void Texture::Changed() {
  ++revision_;
  staged_.reset();
  sentLevel_ = 0;
  sentRows_ = 0;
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
  Changed();
}

void Texture::Store(const Image& image) {
  format_ = TextureFormat::RGBA8;
  width_ = image.width;
  height_ = image.height;
  // Images are top row first; uv v = 0 is the bottom, which GL stores first.
  pixels_ = BottomRowFirst(image.pixels.data(), static_cast<size_t>(width_) * 4, height_);
}

void Texture::UpdateR8(int width, int height, const uint8_t* data) {
  source_ = nullptr;
  sourceR8_ = nullptr;
  StoreR8(width, height, data);
  Changed();
}

void Texture::StoreR8(int width, int height, const uint8_t* data) {
  format_ = TextureFormat::R8;
  width_ = width;
  height_ = height;
  // Rows come top row first like an Image; stored bottom row first so v = 0 is the bottom here
  // too (an atlas pixel row y is at v = 1 - y / height).
  pixels_ = BottomRowFirst(data, static_cast<size_t>(width), height);
}

void Texture::ReadSource() {
  if (!source_ || !pixels_.empty() || Uploaded() || staged_) return;
  Image image;
  if (source_(image) && image.width == width_ && image.height == height_) Store(image);
}

bool Texture::Uploaded() const { return handle_ != 0 && !dirty_ && generation_ == GlContextGeneration(); }

Texture::Preparation Texture::Prepare() {
  if (width_ <= 0 || height_ <= 0 || Uploaded()) return {};
  // Pixels read ahead for a sourced texture go with the job (they are let go after the upload
  // anyway); pixels given directly stay.
  std::vector<uint8_t> pixels;
  if (source_ || sourceR8_)
    pixels.swap(pixels_);
  else
    pixels = pixels_;
  return [pixels = std::move(pixels), source = source_, sourceR8 = sourceR8_, format = format_, width = width_,
          height = height_, mipmaps = sampling_.mipmaps](Levels& out) mutable {
    if (pixels.empty() && source) {
      Image image;
      if (!source(image) || image.width != width || image.height != height) return false;
      pixels = BottomRowFirst(image.pixels.data(), static_cast<size_t>(width) * 4, height);
    } else if (pixels.empty() && sourceR8) {
      std::vector<uint8_t> rows;
      if (!sourceR8(width, height, rows) || rows.size() != static_cast<size_t>(width) * height) return false;
      pixels = BottomRowFirst(rows.data(), static_cast<size_t>(width), height);
    }
    if (pixels.size() != static_cast<size_t>(width) * height * (format == TextureFormat::R8 ? 1 : 4)) return false;
    MakeLevels(std::move(pixels), format, width, height, mipmaps, out);
    return true;
  };
}

void Texture::Adopt(uint64_t revision, Levels levels) {
  if (revision != revision_ || Uploaded() || levels.width != width_ || levels.height != height_) return;
  staged_ = std::make_unique<Levels>(std::move(levels));
  sentLevel_ = 0;
  sentRows_ = 0;
}

bool Texture::Send(int64_t budgetUs) {
  if (generation_ != GlContextGeneration()) {
    handle_ = 0;  // made under a context that is gone: start again
    dirty_ = true;
    sentLevel_ = 0;
    sentRows_ = 0;
  }
  if (!dirty_) return true;
  if (!staged_) return false;
  const int64_t start = budgetUs >= 0 ? ThreadCpuUs() : 0;
  const Levels& l = *staged_;
  gl::State& state = gl::State::Get();
  if (!handle_) {
    glGenTextures(1, &handle_);
    generation_ = GlContextGeneration();
    state.BindTexture(state.ActiveUnit(), handle_);
    // Sampling first, so the driver lays out the levels it will be given.
    if (kSwizzles) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, l.swizzle[0]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, l.swizzle[1]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, l.swizzle[2]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, l.swizzle[3]);
    }
    const GLint wrap = sampling_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = sampling_.linear ? GL_LINEAR : GL_NEAREST;
    const GLint min = l.bytes.size() < 2 ? mag : sampling_.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  } else {
    state.BindTexture(state.ActiveUnit(), handle_);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = static_cast<GLint>(l.internal);
  do {
    const int w = std::max(1, l.width >> sentLevel_), h = std::max(1, l.height >> sentLevel_);
    const std::vector<uint8_t>& bytes = l.bytes[sentLevel_];
    const size_t row = static_cast<size_t>(w) * l.channels;
    const auto level = static_cast<GLint>(sentLevel_);
    int rows = h - sentRows_;
    if (bytes.size() <= kPieceBytes) {
      glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, l.layout, GL_UNSIGNED_BYTE, bytes.data());
    } else {
      if (sentRows_ == 0) glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, l.layout, GL_UNSIGNED_BYTE, nullptr);
      rows = std::min(rows, std::max(1, static_cast<int>(kPieceBytes / row)));
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, sentRows_, w, rows, l.layout, GL_UNSIGNED_BYTE,
                      &bytes[static_cast<size_t>(sentRows_) * row]);
    }
    if (sentLevel_ == 0) gl::Counted().uploadBytes += static_cast<int64_t>(row * rows);
    sentRows_ += rows;
    if (sentRows_ >= h) {
      ++sentLevel_;
      sentRows_ = 0;
    }
  } while (sentLevel_ < l.bytes.size() && (budgetUs < 0 || ThreadCpuUs() - start < budgetUs));
  if (sentLevel_ < l.bytes.size()) return false;
  auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
  uint64_t key = static_cast<uint64_t>(l.internal) & 0xffff;
  for (int s : l.swizzle) key = key << 8 | (static_cast<unsigned>(s) & 0xff);  // GL_RED.. and GL_ONE differ in the low byte
  sampledAs_ = key << 6 | 1u << 5 | uint64_t{l.bytes.size() > 1} << 4 | uint64_t{sampling_.repeat} << 3 |
               uint64_t{sampling_.linear} << 2 | uint64_t{pot(l.width)} << 1 | uint64_t{pot(l.height)};
  staged_.reset();
  sentLevel_ = 0;
  dirty_ = false;
  if (source_ || sourceR8_) std::vector<uint8_t>().swap(pixels_);  // made again if needed
  return true;
}

unsigned Texture::Handle() const {
  auto& self = const_cast<Texture&>(*this);
  if (generation_ != GlContextGeneration()) {
    handle_ = 0;  // made under a context that is gone
    dirty_ = true;
    self.sentLevel_ = 0;
    self.sentRows_ = 0;
  }
  if (!dirty_) return handle_;
  if (width_ <= 0 || height_ <= 0) return 0;
  if (!staged_) {
    Levels levels;
    const Preparation make = self.Prepare();
    if (!make || !make(levels)) return 0;
    self.Adopt(revision_, std::move(levels));
  }
  return self.Send(-1) ? handle_ : 0;
}

}  // namespace engine
