#pragma once
// Where sound is heard. The output only renders what the sources tell it: sources keep their own
// playback clock, so a run without a device behaves exactly like one with it, only silent.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioOutput {
 public:
  // A clip being rendered; 0 means "nothing is rendered" (no device, no free channel).
  using Voice = uint32_t;

  virtual ~AudioOutput() = default;
  virtual const char* Name() const = 0;
  virtual bool HasDevice() const = 0;

  virtual Voice Start(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  // Stopping a voice that already ended or was replaced does nothing.
  virtual void Stop(Voice voice) = 0;
  // Whether the device is still rendering the voice (diagnostics and tests; game logic asks the
  // source, whose clock decides).
  virtual bool IsSounding(Voice voice) const = 0;
  virtual void StopAll() = 0;
  // Holds every voice where it is (the app left the front) or lets them go on.
  virtual void SetPaused(bool paused) {}
};

// No device: nothing is heard, nothing fails.
class NullAudioOutput final : public AudioOutput {
 public:
  const char* Name() const override { return "null"; }
  bool HasDevice() const override { return false; }
  Voice Start(const AudioClip&, bool, float) override { return 0; }
  void SetVolume(Voice, float) override {}
  void Stop(Voice) override {}
  bool IsSounding(Voice) const override { return false; }
  void StopAll() override {}
};

namespace audio {
// The output sources render to; the null output until another is set.
AudioOutput& Output();
// Replaces the current output (the old one is stopped and destroyed); nullptr sets the null one.
void SetOutput(std::unique_ptr<AudioOutput> output);
// Changes whenever the output is replaced, so voices started on an old output are not addressed
// on the new one.
uint32_t OutputGeneration();
// SDL2_mixer on the default device (SDL_AUDIODRIVER chooses the driver). Returns nullptr and
// says why in `error` when no device opens.
std::unique_ptr<AudioOutput> OpenSdlMixerOutput(std::string* error = nullptr);
// Opens the SDL2_mixer output and makes it current; without a device keeps the null output and
// logs one line. Returns the current output.
AudioOutput& OpenDefaultOutput();

// Opens the SDL2_mixer output on a thread of its own while the caller goes on: loading the mixer's
// libraries and opening the device take about 12 ms of a start. SDL sets up one part at a time,
// so start it only when no other thread is setting up SDL. Take() waits for it and does what
// OpenDefaultOutput() does with the result. Without threads (the browser), Take() opens it.
class OutputOpening {
 public:
  OutputOpening();
  ~OutputOpening();  // waits for the thread; an output never taken is closed
  OutputOpening(const OutputOpening&) = delete;
  OutputOpening& operator=(const OutputOpening&) = delete;
  // The current output afterwards. Once; later calls only return the current output.
  AudioOutput& Take();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
}  // namespace audio

}  // namespace engine
