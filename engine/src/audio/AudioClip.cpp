#include "engine/audio/AudioClip.hpp"

#include <cstring>
#include <unordered_map>

#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"

namespace engine {

namespace {
uint32_t Read32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::unordered_map<std::string, AudioClip>& Cache() {
  static std::unordered_map<std::string, AudioClip> cache;
  return cache;
}
}  // namespace

AudioClip AudioClip::FromPcm16(std::string name, std::vector<int16_t> interleaved, int channels, int frequency) {
  if (channels < 1 || frequency < 1) return {};
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->pcm = std::move(interleaved);
  d->pcm.resize(d->pcm.size() - d->pcm.size() % channels);
  d->channels = channels;
  d->frequency = frequency;
  AudioClip clip;
  clip.data_ = std::move(d);
  return clip;
}

AudioClip AudioClip::FromWav(std::string name, std::string_view bytes, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return AudioClip{};
  };
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return fail("not a RIFF/WAVE file");
  int channels = 0, frequency = 0, bits = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const unsigned char* chunk = p + pos;
    const size_t size = Read32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || body + size > n) return fail("broken format chunk");
      uint16_t format = Read16(p + body);
      channels = Read16(p + body + 2);
      frequency = static_cast<int>(Read32(p + body + 4));
      bits = Read16(p + body + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
      if (format == 0xFFFE && size >= 26) format = Read16(p + body + 24);
      if (format != 1) return fail("not PCM");
      if (bits != 8 && bits != 16) return fail("only 8- and 16-bit PCM are supported");
      if (channels < 1 || channels > 8 || frequency < 1) return fail("bad channel count or rate");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("data before format");
      if (body + size > n) return fail("data chunk runs past the end of the file");
      const size_t bytesPerSample = static_cast<size_t>(bits / 8);
      std::vector<int16_t> pcm(size / bytesPerSample);
      const unsigned char* s = p + body;
      if (bits == 16) {
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(Read16(s + 2 * i));
      } else {
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((s[i] - 128) << 8);
      }
      return FromPcm16(std::move(name), std::move(pcm), channels, frequency);
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return fail("no data chunk");
}

AudioClip AudioClip::Load(const std::string& resourcePath) {
  // Keyed by file, so a new resources root is honoured without clearing anything.
  const std::string path = Resources::FilePath(resourcePath, ".wav");
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const size_t slash = resourcePath.find_last_of('/');
  std::string name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
  AudioClip clip;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    Debug::LogWarning("AudioClip: no clip \"" + resourcePath + "\" (" + path + " is missing)");
  } else {
    std::string error;
    clip = FromWav(std::move(name), bytes, &error);
    if (!clip) Debug::LogWarning("AudioClip: cannot read \"" + resourcePath + "\" (" + path + ": " + error + ")");
  }
  // Failures are remembered too, so a missing clip is reported once, not on every play.
  cache.emplace(path, clip);
  return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

const std::string& AudioClip::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}
float AudioClip::length() const {
  return data_ ? static_cast<float>(static_cast<double>(samples()) / data_->frequency) : 0.0f;
}
int AudioClip::samples() const { return data_ ? static_cast<int>(data_->pcm.size() / data_->channels) : 0; }
int AudioClip::channels() const { return data_ ? data_->channels : 0; }
int AudioClip::frequency() const { return data_ ? data_->frequency : 0; }
const std::vector<int16_t>& AudioClip::data() const {
  static const std::vector<int16_t> none;
  return data_ ? data_->pcm : none;
}


}  // namespace engine
