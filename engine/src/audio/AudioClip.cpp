#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
// The browser build's mixer carries stb_vorbis, built to read through SDL's streams; these are
// the calls the mixer itself makes.
extern "C" {
struct stb_vorbis;
stb_vorbis* stb_vorbis_open_rwops(SDL_RWops* rwops, int closeOnFree, int* error, const void* alloc);
int stb_vorbis_get_samples_short_interleaved(stb_vorbis* f, int channels, short* buffer, int numShorts);
void stb_vorbis_close(stb_vorbis* f);
}
#else
#include <vorbis/vorbisfile.h>
#endif

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
uint32_t Read32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Loaded clips by file, and the preload's workers. Never destroyed: a worker may still be
// decoding when the program leaves.
struct Clips {
  std::mutex mutex;
  std::unordered_map<std::string, AudioClip> cache;
  std::vector<std::thread> workers;
};
Clips& State() {
  static Clips* state = new Clips;
  return *state;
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

struct OggFormat {
  int channels = 0;
  int frequency = 0;
  int64_t frames = 0;
};

// Only the first page and the last are read: a page is at most 65,307 bytes.
constexpr size_t kHeadBytes = 4096, kTailBytes = 65536;

// The first page holds only the identification header ("\x01vorbis", version, channels, rate);
// the last (flagged end of stream) carries the stream's length in frames.
bool ReadOggFormat(std::string_view head, std::string_view tail, OggFormat& f, std::string& why) {
  const auto* p = reinterpret_cast<const unsigned char*>(head.data());
  if (head.size() < kPageHeader || std::memcmp(p, "OggS", 4) != 0) return why = "not an Ogg file", false;
  const size_t body = kPageHeader + p[26];
  if (body + 16 > head.size()) return why = "first page cut short", false;
  const unsigned char* id = p + body;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return why = "not Ogg Vorbis", false;
  f.channels = id[11];
  f.frequency = static_cast<int>(Read32(id + 12));
  if (f.channels < 1 || f.channels > 8 || f.frequency < 1) return why = "bad channel count or rate", false;
  const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
  f.frames = -1;
  for (size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
    if (std::memcmp(t + at, "OggS", 4) == 0 && (t[at + 5] & 4) != 0) {
      f.frames = Read64(t + at + 6);
      break;
    }
  }
  if (f.frames <= 0) return why = "no end-of-stream page", false;
  return true;
}

bool ReadOggFileFormat(const std::string& path, OggFormat& f, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return why = "cannot read the file", false;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
  std::string head(std::min(size, kHeadBytes), '\0'), tail(std::min(size, kTailBytes), '\0');
  in.seekg(0);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  in.seekg(static_cast<std::streamoff>(size - tail.size()));
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  if (!in) return why = "cannot read the file", false;
  return ReadOggFormat(head, tail, f, why);
}

// Decodes the whole stream and holds it to the format and length its pages give: a stream that
// decodes to fewer frames lost some on the way.
bool DecodeOgg(std::string_view bytes, const OggFormat& f, std::vector<int16_t>& pcm, std::string& why) {
  const size_t expected = static_cast<size_t>(f.frames) * static_cast<size_t>(f.channels);
  pcm.clear();
#ifdef __EMSCRIPTEN__
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  int error = 0;
  stb_vorbis* v = in ? stb_vorbis_open_rwops(in, 0, &error, nullptr) : nullptr;
  if (!v) {
    if (in) SDL_RWclose(in);
    return why = "the Vorbis headers cannot be read", false;
  }
  // One frame beyond the expected length, so that a longer stream shows.
  pcm.resize(expected + static_cast<size_t>(f.channels));
  const int frames = stb_vorbis_get_samples_short_interleaved(v, f.channels, pcm.data(), static_cast<int>(pcm.size()));
  stb_vorbis_close(v);
  SDL_RWclose(in);
  pcm.resize(static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(f.channels));
  if (pcm.size() > expected) return why = "the stream is longer than its last page says", pcm.clear(), false;
#else
  struct Reader {
    std::string_view bytes;
    size_t at = 0;
    static size_t Read(void* to, size_t size, size_t count, void* self) {
      auto* r = static_cast<Reader*>(self);
      const size_t n = std::min(size * count, r->bytes.size() - r->at);
      std::memcpy(to, r->bytes.data() + r->at, n);
      r->at += n;
      return size ? n / size : 0;
    }
  } reader{bytes};
  // Read straight through, never seeking: the length is already known.
  const ov_callbacks callbacks{&Reader::Read, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) return why = "the Vorbis headers cannot be read", false;
  pcm.reserve(expected);
  const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
  char buffer[16384];
  bool ok = true;
  for (int section = 0;;) {
    const long n = ov_read(&vf, buffer, static_cast<int>(sizeof buffer), bigEndian, 2, 1, &section);
    if (n == 0) break;
    if (n < 0) {
      why = n == OV_HOLE ? "the stream is damaged: data is missing or corrupt" : "the stream is damaged";
      ok = false;
      break;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels != f.channels || info->rate != f.frequency) {
      why = "the stream changes format";
      ok = false;
      break;
    }
    const size_t samples = static_cast<size_t>(n) / sizeof(int16_t);
    if (pcm.size() + samples > expected) {
      why = "the stream is longer than its last page says";
      ok = false;
      break;
    }
    const size_t at = pcm.size();
    pcm.resize(at + samples);
    std::memcpy(pcm.data() + at, buffer, samples * sizeof(int16_t));
  }
  ov_clear(&vf);
  if (!ok) return pcm.clear(), false;
#endif
  if (pcm.size() != expected) {
    why = "cut short: " + std::to_string(pcm.size() / static_cast<size_t>(f.channels)) + " of the " +
          std::to_string(f.frames) + " frames its last page gives";
    return pcm.clear(), false;
  }
  return true;
}
}  // namespace

AudioClip AudioClip::FromOggFile(std::string name, const std::string& path, std::string* error) {
  OggFormat f;
  std::string why;
  if (!ReadOggFileFormat(path, f, why)) {
    if (error) *error = why;
    return {};
  }
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->stream = path;
  d->frames = f.frames;
  d->channels = f.channels;
  d->frequency = f.frequency;
  AudioClip clip;
  clip.data_ = std::move(d);
  return clip;
}

AudioClip AudioClip::FromOgg(std::string name, std::string_view bytes, std::string* error) {
  OggFormat f;
  std::string why;
  std::vector<int16_t> pcm;
  if (!ReadOggFormat(bytes.substr(0, kHeadBytes), bytes.substr(bytes.size() - std::min(bytes.size(), kTailBytes)), f,
                     why) ||
      !DecodeOgg(bytes, f, pcm, why)) {
    if (error) *error = why;
    return {};
  }
  return FromPcm16(std::move(name), std::move(pcm), f.channels, f.frequency);
}

void AudioClip::Decode(const Data& d, bool forPreload) {
  std::lock_guard<std::mutex> lock(d.decoding);
  if (d.decoded || (forPreload && d.letGo)) return;
  d.decoded = true;
  std::string bytes, why = "cannot read the file";
  OggFormat f{d.channels, d.frequency, d.frames};
  if (!ReadWholeFile(d.decodeFrom, bytes) || !DecodeOgg(bytes, f, d.pcm, why))
    Debug::LogWarning("AudioClip: cannot decode \"" + d.resourcePath + "\" (" + d.decodeFrom + ": " + why +
                      "); it plays silently");
}

void AudioClip::LetGoOfSamples() const {
  if (!data_ || data_->decodeFrom.empty()) return;
  std::lock_guard<std::mutex> lock(data_->decoding);
  // One that failed to decode keeps its state, so it is not tried (and reported) again.
  if (!data_->decoded || data_->pcm.empty()) return;
  std::vector<int16_t>().swap(data_->pcm);
  data_->decoded = false;
  data_->letGo = true;
}

AudioClip AudioClip::LoadFiles(const std::string& resourcePath, const std::string& wav, const std::string& ogg) {
  Clips& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.cache.find(wav); it != s.cache.end()) return it->second;
  }
  const size_t slash = resourcePath.find_last_of('/');
  std::string name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
  AudioClip clip;
  std::string bytes, error;
  if (ReadWholeFile(wav, bytes)) {
    clip = FromWav(std::move(name), bytes, &error);
    if (!clip) Debug::LogWarning("AudioClip: cannot read \"" + resourcePath + "\" (" + wav + ": " + error + ")");
  } else if (!std::ifstream(ogg)) {
    Debug::LogWarning("AudioClip: no clip \"" + resourcePath + "\" (neither " + wav + " nor " + ogg + " is there)");
  } else if (clip = FromOggFile(std::move(name), ogg, &error); !clip) {
    Debug::LogWarning("AudioClip: cannot read \"" + resourcePath + "\" (" + ogg + ": " + error + ")");
  } else if (clip.length() <= kHeldSeconds) {
    auto d = std::make_shared<Data>();
    d->name = clip.name();
    d->decodeFrom = ogg;
    d->resourcePath = resourcePath;
    d->frames = clip.data_->frames;
    d->channels = clip.channels();
    d->frequency = clip.frequency();
    clip.data_ = std::move(d);
  }
  // Failures are remembered too, so a missing clip is reported once, not on every play. Should
  // two threads load the same clip at once, the first one stored is the one everybody shares.
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.cache.emplace(wav, clip).first->second;
}

AudioClip AudioClip::Load(const std::string& resourcePath) {
  // Keyed by file, so a new resources root is honoured without clearing anything.
  return LoadFiles(resourcePath, Resources::FilePath(resourcePath, ".wav"), Resources::FilePath(resourcePath, ".ogg"));
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build has no threads (and a thread that fails to start aborts there): each clip
// decodes when it is first read.
void AudioClip::Preload(const std::string&) {}
#else
void AudioClip::Preload(const std::string& folder) {
  struct File {
    std::string resourcePath, wav, ogg;
  };
  // The paths are made here, so the workers never read the resources root while it may change.
  auto files = std::make_shared<std::vector<File>>();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Resources::FilePath(folder, ""), ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() != ".ogg") continue;
    const std::string resourcePath = folder + "/" + p.stem().string();
    files->push_back({resourcePath, Resources::FilePath(resourcePath, ".wav"), p.string()});
  }
  if (files->empty()) return;
  auto next = std::make_shared<std::atomic<size_t>>(0);
  auto work = [files, next] {
#if defined(__linux__)
    // Work for later: it gives way to the start-up's threads (the driver draws the first frames
    // on as many threads as there are cores) and takes what they leave.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    for (size_t i = (*next)++; i < files->size(); i = (*next)++) {
      const File& f = (*files)[i];
      const AudioClip clip = LoadFiles(f.resourcePath, f.wav, f.ogg);
      if (clip.data_ && !clip.data_->decodeFrom.empty()) Decode(*clip.data_, true);
    }
  };
  // Two are plenty: the effects decode in tens of milliseconds, long before the first is played.
  const unsigned helpers = std::min<unsigned>(2, std::max(1u, std::thread::hardware_concurrency() / 2));
  Clips& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  try {
    for (unsigned i = 0; i < helpers; ++i) s.workers.emplace_back(work);
  } catch (const std::system_error&) {
    // A thread that cannot start leaves its clips to decode when first read.
  }
}
#endif

void AudioClip::ClearCache() {
  Clips& s = State();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    workers.swap(s.workers);
  }
  for (std::thread& t : workers) t.join();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.cache.clear();
}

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
bool AudioClip::samplesHeld() const {
  if (!data_) return false;
  std::lock_guard<std::mutex> lock(data_->decoding);
  return !data_->pcm.empty();
}
const std::string& AudioClip::streamPath() const {
  static const std::string none;
  return data_ ? data_->stream : none;
}
const std::vector<int16_t>& AudioClip::data() const {
  static const std::vector<int16_t> none;
  if (!data_) return none;
  if (!data_->decodeFrom.empty()) Decode(*data_);
  return data_->pcm;
}


}  // namespace engine
