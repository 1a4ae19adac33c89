#pragma once
// A sound asset shared by every source that plays it: 16-bit PCM samples held in memory, or an
// Ogg Vorbis file that the output streams while it plays (music), of which only the format and
// length are read here. Clips are loaded by resource path below the resources root,
// "Sounds/<name>" being "<root>/Sounds/<name>.wav" or, failing that, "<name>.ogg". An Ogg of at
// most kHeldSeconds (an effect) is decoded into memory, as it must start on the frame it is asked
// for; a longer one is streamed. A clip that cannot be loaded is empty (length 0) and playing it
// is silent.
#include <cstdint>
#include <memory>
#include <mutex>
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
  // Decodes a whole Ogg Vorbis file into samples. Refused (an empty clip, and why in `error`)
  // when it is not one, is damaged, or decodes to another format or length than its first and
  // last pages give (a stream cut short, or a page lost in the middle).
  static AudioClip FromOgg(std::string name, std::string_view bytes, std::string* error = nullptr);
  // Loads (once per path; later calls share the same samples) the clip at a resource path.
  // A missing or broken file gives an empty clip and one log line for that path. An Ogg held in
  // memory knows its format and length at once and is decoded when its samples are first read,
  // unless a preload has done it already; one that fails to decode then logs one line and has
  // no samples (its length stands, so it keeps time like any other, silently).
  static AudioClip Load(const std::string& resourcePath);
  // Starts decoding every Ogg held in memory in a resource folder on worker threads, so that
  // none is decoded on the frame it is first played: Load then returns at once, and a clip still
  // being decoded waits for it only when its samples are read. Without threads it does nothing
  // (clips decode when first read).
  static void Preload(const std::string& folder);
  // Forgets every loaded clip (tests), once any preload under way has finished.
  static void ClearCache();

  // Oggs up to this long are held in memory, longer ones streamed.
  static constexpr double kHeldSeconds = 10.0;

  bool empty() const { return !data_; }
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip& other) const { return data_ == other.data_; }

  // The clip's asset name (the file name without folder and extension).
  const std::string& name() const;
  float length() const;  // seconds
  int samples() const;   // frames
  int channels() const;
  int frequency() const;
  // Interleaved samples; empty for a streamed clip. For an Ogg held in memory, waits for its
  // decoding (done once, by the first reader or a preload worker).
  const std::vector<int16_t>& data() const;
  // Lets go of the samples of a clip decoded from its file, once an output holds them in its own
  // format: data() reads and decodes the file again if anybody asks later, and a preload no
  // longer does. Samples that exist only in memory are kept. Not while data() is being read.
  void LetGoOfSamples() const;
  // Whether the samples are in memory now (not for a streamed clip, one not decoded yet, or one
  // let go).
  bool samplesHeld() const;
  // The file a streamed clip plays from; empty for samples in memory.
  const std::string& streamPath() const;
  bool streamed() const { return data_ && !data_->stream.empty(); }
  // Identity of the shared samples, for caches of device-side copies.
  const void* id() const { return data_.get(); }

 private:
  struct Data {
    std::string name;
    mutable std::vector<int16_t> pcm;  // filled by Decode() for an Ogg held in memory
    std::string stream;  // Ogg file, when the samples are not held
    std::string decodeFrom;  // Ogg file whose samples are held, decoded on first need
    std::string resourcePath;  // named in the warning when decoding fails
    mutable std::mutex decoding;
    mutable bool decoded = false;  // pcm is what the file gives (or the file failed)
    mutable bool letGo = false;    // an output holds the samples: a preload leaves them
    int64_t frames = 0;
    int channels = 1;
    int frequency = 44100;
  };
  static AudioClip LoadFiles(const std::string& resourcePath, const std::string& wav, const std::string& ogg);
  static void Decode(const Data& d, bool forPreload = false);
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
