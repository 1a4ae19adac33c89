#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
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
  d->frames = static_cast<int64_t>(d->pcm.size() / channels);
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

namespace {
// One Ogg page header: capture pattern, version, flags, granule position (little endian, 8
// bytes), serial, sequence, checksum, segment count, then the segment table.
constexpr size_t kPageHeader = 27;

int64_t Read64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}
}  // namespace

AudioClip AudioClip::FromOggFile(std::string name, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return AudioClip{};
  };
  // Only the first page and the last are read: a page is at most 65,307 bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read the file");
  in.seekg(0, std::ios::end);
  const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
  std::string head(std::min<size_t>(size, 4096), '\0'), tail(std::min<size_t>(size, 65536), '\0');
  in.seekg(0);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  in.seekg(static_cast<std::streamoff>(size - tail.size()));
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  if (!in) return fail("cannot read the file");
  const auto* p = reinterpret_cast<const unsigned char*>(head.data());
  // The first page holds only the identification header: "\x01vorbis", version, channels, rate.
  if (head.size() < kPageHeader || std::memcmp(p, "OggS", 4) != 0) return fail("not an Ogg file");
  const size_t body = kPageHeader + p[26];
  if (body + 16 > head.size()) return fail("first page cut short");
  const unsigned char* id = p + body;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return fail("not Ogg Vorbis");
  const int channels = id[11];
  const int frequency = static_cast<int>(Read32(id + 12));
  if (channels < 1 || channels > 8 || frequency < 1) return fail("bad channel count or rate");
  // The last page (flagged end of stream) carries the stream's length in frames.
  const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
  int64_t frames = -1;
  for (size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
    if (std::memcmp(t + at, "OggS", 4) == 0 && (t[at + 5] & 4) != 0) {
      frames = Read64(t + at + 6);
      break;
    }
  }
  if (frames <= 0) return fail("no end-of-stream page");
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->stream = path;
  d->frames = frames;
  d->channels = channels;
  d->frequency = frequency;
  AudioClip clip;
  clip.data_ = std::move(d);
  return clip;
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
  const std::string ogg = Resources::FilePath(resourcePath, ".ogg");
  if (!ReadWholeFile(path, bytes)) {
    std::string error;
    if (!std::ifstream(ogg)) {
      Debug::LogWarning("AudioClip: no clip \"" + resourcePath + "\" (neither " + path + " nor " + ogg + " is there)");
    } else if (clip = FromOggFile(std::move(name), ogg, &error); !clip) {
      Debug::LogWarning("AudioClip: cannot read \"" + resourcePath + "\" (" + ogg + ": " + error + ")");
    }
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
int AudioClip::samples() const { return data_ ? static_cast<int>(data_->frames) : 0; }
int AudioClip::channels() const { return data_ ? data_->channels : 0; }
int AudioClip::frequency() const { return data_ ? data_->frequency : 0; }
const std::string& AudioClip::streamPath() const {
  static const std::string none;
  return data_ ? data_->stream : none;
}
const std::vector<int16_t>& AudioClip::data() const {
  static const std::vector<int16_t> none;
  return data_ ? data_->pcm : none;
}


}  // namespace engine
