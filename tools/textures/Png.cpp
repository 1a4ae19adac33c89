/*
 * Encodes an image as a PNG by trial: each filter mode is applied to the packed pixels, each
 * result is deflated under two strategies, and the smallest pairing is compressed again at the
 * highest level. Only the winning mode and strategy are kept between the two stages, so the
 * filtered data is rebuilt for the final pass. An empty byte vector signals failure at every stage
 * and stops the writer before it opens a file.
 */
#include "Png.hpp"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

namespace texgen {

namespace {

// Picks whichever of left, above and upper left lies nearest a + b - c. Ties go to a, then b, an
// order PNG decoders repeat exactly. With a=10, b=20, c=15 the estimate is 15, the distances are
// 5, 5 and 0, and c wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row through PNG filter `type` (0 none, 1 sub, 2 up, 3 average, 4 Paeth); `prev` is null
// on the first row.
void FilterRow(const uint8_t* row, const uint8_t* prev, size_t n, size_t bpp, int type, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) {
    // Stepping back bpp bytes compares a channel with the same channel of the previous pixel.
    // Neighbours outside the picture count as 0.
    const int a = i >= bpp ? row[i - bpp] : 0, b = prev ? prev[i] : 0, c = prev && i >= bpp ? prev[i - bpp] : 0;
    int predicted = 0;
    switch (type) {
      case 1: predicted = a; break;
      case 2: predicted = b; break;
      case 3: predicted = (a + b) >> 1; break;
      case 4: predicted = Paeth(a, b, c); break;
      default: break;
    }
    // The difference wraps modulo 256 and decoding wraps it back: 3 predicted as 5 is stored as
    // 254, and 254 + 5 gives 3 again.
    out[i] = static_cast<uint8_t>(row[i] - predicted);
  }
}

constexpr int kAdaptive = 5;  // each row takes the filter with the smallest sum of |residual|

// The filtered image data: each row prefixed by its filter type.
std::vector<uint8_t> Filtered(const std::vector<uint8_t>& px, size_t width, size_t height, size_t bpp, int mode) {
  const size_t n = width * bpp;
  std::vector<uint8_t> out, tmp(n);
  out.reserve((n + 1) * height);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = &px[y * n];
    const uint8_t* prev = y ? &px[(y - 1) * n] : nullptr;
    int type = mode;
    if (mode == kAdaptive) {
      long best = -1;
      for (int f = 0; f < 5; ++f) {
        FilterRow(row, prev, n, bpp, f, tmp.data());
        long sum = 0;
        // Read as signed, a residual of 254 costs 2, so small steps down count as cheaply as small
        // steps up.
        for (uint8_t v : tmp) sum += std::abs(static_cast<int8_t>(v));
        if (best < 0 || sum < best) best = sum, type = f;
      }
    }
    // After an adaptive search tmp holds the last filter tried, not the winner, so the chosen one
    // is run again.
    FilterRow(row, prev, n, bpp, type, tmp.data());
    out.push_back(static_cast<uint8_t>(type));
    out.insert(out.end(), tmp.begin(), tmp.end());
  }
  return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw, int level, int strategy) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy) != Z_OK) return {};
  // Room for deflateBound bytes lets a single Z_FINISH call complete the stream.
  std::vector<uint8_t> out(deflateBound(&z, raw.size()));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return done ? out : std::vector<uint8_t>{};
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // PNG integers are stored high byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> EncodeSmallestPng(const engine::Image& image) {
  if (image.Empty()) return {};
  const int channels = image.FewestChannels();
  const std::vector<uint8_t> px = image.Packed(channels);
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  // The filters and strategies are compared at level 6, where the order comes out as at level 9
  // to within a few hundred bytes over all textures in a sixth of the time; the winner is then
  // compressed at 9.
  size_t fewest = SIZE_MAX;
  int bestMode = 0, bestStrategy = Z_DEFAULT_STRATEGY;
  for (int mode = 0; mode <= kAdaptive; ++mode) {
    const std::vector<uint8_t> raw = Filtered(px, w, h, static_cast<size_t>(channels), mode);
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
      const std::vector<uint8_t> z = Deflate(raw, 6, strategy);
      // A failed trial is skipped, and a tie keeps the earlier pairing.
      if (!z.empty() && z.size() < fewest) fewest = z.size(), bestMode = mode, bestStrategy = strategy;
    }
  }
  const std::vector<uint8_t> best = Deflate(Filtered(px, w, h, static_cast<size_t>(channels), bestMode), 9, bestStrategy);
  if (best.empty()) return {};
  // Indexed by channel count, so 3 channels give type 2; entry 0 is only a filler.
  static constexpr uint8_t kColourType[5] = {0, 0, 4, 2, 6};  // grey, grey + alpha, RGB, RGBA
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, kColourType[channels], 0, 0, 0});  // 8 bits, deflate, no interlace
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", best);
  Chunk(file, "IEND", {});
  return file;
}

bool WriteSmallestPng(const engine::Image& image, const std::string& path) {
  const std::vector<uint8_t> bytes = EncodeSmallestPng(image);
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so the file is closed even after a short write, and its result
  // catches errors raised while flushing.
  return std::fclose(f) == 0 && ok;
}

}  // namespace texgen
