#pragma once
// A sound asset: 16-bit PCM samples shared by every source that plays it. Clips are loaded by
// resource path below the resources root, "Sounds/<name>" being "<root>/Sounds/<name>.wav"; a
// clip that cannot be loaded is empty (length 0) and playing it is silent.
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
  const std::vector<int16_t>& data() const;  // interleaved
  // Identity of the shared samples, for caches of device-side copies.
  const void* id() const { return data_.get(); }

 private:
  struct Data {
    std::string name;
    std::vector<int16_t> pcm;
    int channels = 1;
    int frequency = 44100;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
