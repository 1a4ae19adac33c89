#pragma once
// A sound asset shared by every source that plays it: 16-bit PCM samples held in memory, or an
// Ogg Vorbis file that the output streams while it plays (music), of which only the format and
// length are read here. Clips are loaded by resource path below the resources root,
// "Sounds/<name>" being "<root>/Sounds/<name>.wav" or, failing that, "<name>.ogg"; a clip that
// cannot be loaded is empty (length 0) and playing it is silent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;

  // `interleaved` holds frames of `channels` samples each.
  static AudioClip FromPcm16(std::string name, std::vector<int16_t> interleaved, int channels, int frequency);
  // Parses a RIFF/WAVE file of 8- or 16-bit PCM. On failure returns an empty clip and, when
  // `error` is given, says why.
  static AudioClip FromWav(std::string name, std::string_view bytes, std::string* error = nullptr);
  // An Ogg Vorbis file to be streamed: reads the channel count and rate from its first page and
  // the length from its last, decoding nothing. On failure returns an empty clip and says why.
  static AudioClip FromOggFile(std::string name, const std::string& path, std::string* error = nullptr);
  // Loads (once per path; later calls share the same samples) the clip at a resource path.
  // A missing or broken file gives an empty clip and one log line for that path.
  static AudioClip Load(const std::string& resourcePath);
  // Forgets every loaded clip (tests).
  static void ClearCache();

  bool empty() const { return !data_; }
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip& other) const { return data_ == other.data_; }

  // The clip's asset name (the file name without folder and extension).
  const std::string& name() const;
  float length() const;  // seconds
  int samples() const;   // frames
  int channels() const;
  int frequency() const;
  const std::vector<int16_t>& data() const;  // interleaved; empty for a streamed clip
  // The file a streamed clip plays from; empty for samples in memory.
  const std::string& streamPath() const;
  bool streamed() const { return data_ && !data_->stream.empty(); }
  // Identity of the shared samples, for caches of device-side copies.
  const void* id() const { return data_.get(); }

 private:
  struct Data {
    std::string name;
    std::vector<int16_t> pcm;
    std::string stream;  // Ogg file, when the samples are not held
    int64_t frames = 0;
    int channels = 1;
    int frequency = 44100;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
