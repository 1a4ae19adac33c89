/*
 * Serialises float channels to a 16-bit PCM WAV built whole in memory, then writes the bytes to a
 * sibling temporary file that is renamed over the target. The byte helpers put the low byte first,
 * as RIFF needs, whatever the host's byte order. The first channel sets the frame count for all.
 */
#include "Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace snd {

namespace {
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<Buffer>& channels, int rate) {
  if (channels.empty()) return false;
  const size_t frames = channels[0].size();
  const uint16_t nch = static_cast<uint16_t>(channels.size());
  const uint32_t dataBytes = static_cast<uint32_t>(frames * nch * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // RIFF's size omits its own tag and length field: 44 header bytes less 8 is 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, nch);
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * nch * 2);
  Put16(out, static_cast<uint16_t>(nch * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (size_t i = 0; i < frames; ++i) {
    for (const Buffer& ch : channels) {
      // Shorter channels are padded with silence.
      const float s = i < ch.size() ? ch[i] : 0.0f;
      // Clamping first keeps 1.5 at 32767 instead of wrapping negative.
      const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
  }
  return WriteWhole(path, out);
}

}  // namespace snd
