#pragma once
// One playing clip's state and clock: what a source plays, whether it is playing and how far
// it has got. The clock advances only by the frame time it is given, so playback state is the
// same with or without a device; the current AudioOutput is told what to render.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"

namespace engine {

class AudioVoice {
 public:
  AudioVoice() = default;
  // A copy takes the settings (clip, loop, volume) but not the playback.
  AudioVoice(const AudioVoice& other);
  AudioVoice& operator=(const AudioVoice& other);
  ~AudioVoice();

  // A new clip stops what was playing.
  void SetClip(const AudioClip& clip);  // a reference: sources pass theirs twice a frame, mostly unchanged
  const AudioClip& clip() const { return clip_; }
  // Takes effect on the clock at once; a device voice already started keeps its looping mode
  // until the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // Clamped to [0, 1]; applies to what is being rendered at once.
  void SetVolume(float volume);
  float volume() const { return volume_; }

  // From the start (again, if already playing). Without a clip nothing plays.
  void Play();
  void Stop();
  // Moves the clock on by `dt` seconds; a clip that is not looping stops at its end.
  void Advance(float dt);

  bool isPlaying() const { return playing_; }
  float time() const { return static_cast<float>(time_); }

 private:
  void StartOutput();
  void StopOutput();

  AudioClip clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playing_ = false;
  double time_ = 0.0;
  AudioOutput::Voice voice_ = 0;
  uint32_t outputGeneration_ = 0;
};

}  // namespace engine
