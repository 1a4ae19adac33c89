#pragma once
// A texture uploaded to the GPU on first use. RGBA8 for pictures; R8 for a font atlas (the UI
// shader reads it as coverage). Both take rows top row first; in uv space v = 0 is the bottom
// row, so pixel row y sits at v = 1 - y / height.
// A texture made from a source (a generated look, a file) holds no pixels on the CPU: they are
// drawn or read when it is first uploaded and let go after, and made again for a new GL
// context. Without GL (headless) they are never made. Pixels given directly are kept.
#include <cstdint>
#include <functional>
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
  // `source` fills an image of width x height when the pixels are needed; false: nothing to show.
  using Source = std::function<bool(Image& out)>;
  static std::shared_ptr<Texture> FromSource(int width, int height, Source source, TextureSampling sampling = {},
                                             std::string name = "");
  // One channel, top row first, made when the texture is uploaded (and again for a new context);
  // the pixels are let go after each upload.
  using SourceR8 = std::function<bool(int width, int height, std::vector<uint8_t>& topRowFirst)>;
  static std::shared_ptr<Texture> FromSourceR8(int width, int height, SourceR8 source, TextureSampling sampling = {},
                                               std::string name = "");
  // A sourced texture asks its source again at the next upload, now for this size.
  void Resupply(int width, int height);
  // Bytes of pixels held on the CPU (0 for a sourced texture once uploaded, or never drawn).
  size_t CpuBytes() const { return pixels_.size(); }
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
  // On the GPU of the current context with its latest pixels.
  bool Uploaded() const;
  // Once uploaded: what a shader's sampling of it depends on (the format and channel order it
  // went up in, whether it has mip levels, how it wraps and filters, whether each side is a
  // power of two), equal for textures a GL driver samples with the same code; 0 before.
  uint64_t SampledAs() const { return Uploaded() ? sampledAs_ : 0; }
  // Reads a sourced texture's pixels now, so its upload only sends them (start-up reads the
  // loaded textures on another thread while the window opens). Nothing for one already held.
  void ReadSource();

  // An upload made ready: every level's bytes as the driver takes them, level 0 first.
  struct Levels {
    int width = 0, height = 0, channels = 4;
    unsigned internal = 0, layout = 0;  // GL formats
    int swizzle[4] = {};
    std::vector<std::vector<uint8_t>> bytes;
  };
  // Makes the levels of the next upload (reading the source, packing grey pictures, averaging
  // the mip levels). It holds copies of what it needs and touches nothing of the texture, so it
  // may run on another thread when the source may. Empty when nothing waits to be uploaded.
  using Preparation = std::function<bool(Levels& out)>;
  Preparation Prepare();
  // Takes levels made by Prepare() for `revision`; ignored when the pixels changed since.
  void Adopt(uint64_t revision, Levels levels);
  // Changes whenever the pixels or the size do (an upload made for an older one is stale).
  uint64_t Revision() const { return revision_; }
  // Levels adopted and waiting to be sent.
  bool Staged() const { return staged_ != nullptr; }
  // Sends adopted levels piece by piece (a level, or a band of a big level's rows) until
  // `budgetUs` of this thread's CPU time is spent, at least one piece; < 0: all of it. Needs a
  // current context. True once the texture is on the GPU whole; it is drawn only then.
  bool Send(int64_t budgetUs);

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  TextureSampling sampling_;
  std::string name_;
  void Store(const Image& image);
  void StoreR8(int width, int height, const uint8_t* topRowFirst);
  void Changed();  // new pixels or size: what was staged or sent is stale
  std::vector<uint8_t> pixels_;  // bottom row first, as GL wants it
  Source source_;
  SourceR8 sourceR8_;
  std::unique_ptr<Levels> staged_;
  uint64_t revision_ = 0;
  size_t sentLevel_ = 0;  // progress of the staged upload
  int sentRows_ = 0;
  mutable unsigned handle_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
  uint64_t sampledAs_ = 0;
};

}  // namespace engine
