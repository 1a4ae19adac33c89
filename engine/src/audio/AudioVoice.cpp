/*
 * Tracks the playback of one clip on its own clock, while the current output makes the sound. Play
 * rewinds and asks the output for a voice; Advance moves the clock and wraps or stops at the
 * clip's end. The clock runs even if the output gave no voice (0).
 */
#include "engine/audio/AudioVoice.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioVoice::AudioVoice(const AudioVoice& other) : clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

AudioVoice& AudioVoice::operator=(const AudioVoice& other) {
  if (this != &other) {
    Stop();
    clip_ = other.clip_;
    loop_ = other.loop_;
    volume_ = other.volume_;
  }
  return *this;
}

AudioVoice::~AudioVoice() { StopOutput(); }

void AudioVoice::SetClip(const AudioClip& clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioVoice::SetVolume(float volume) {
  // NaN becomes silence here, since clamp would let it through.
  volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  // A voice number means something only to the output that issued it, hence the generation check.
  if (voice_ != 0 && outputGeneration_ == audio::OutputGeneration()) audio::Output().SetVolume(voice_, volume_);
}

void AudioVoice::Play() {
  Stop();
  if (clip_.length() <= 0.0f) return;
  playing_ = true;
  StartOutput();
}

void AudioVoice::Stop() {
  playing_ = false;
  time_ = 0.0;
  StopOutput();
}

void AudioVoice::Advance(float dt) {
  if (!playing_ || dt <= 0.0f) return;
  const double length = clip_.length();
  time_ += dt;
  if (time_ < length) return;
  if (loop_) {
    // Keeps the overshoot: at 5.5 in a clip of length 2.0, the time becomes 1.5.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioVoice::StartOutput() {
  outputGeneration_ = audio::OutputGeneration();
  voice_ = audio::Output().Start(clip_, loop_, volume_);
}

void AudioVoice::StopOutput() {
  // A voice from an output that has since been replaced died with it.
  if (voice_ != 0 && outputGeneration_ == audio::OutputGeneration()) audio::Output().Stop(voice_);
  voice_ = 0;
}

}  // namespace engine
