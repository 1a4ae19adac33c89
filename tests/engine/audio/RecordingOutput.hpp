#pragma once
// An output that renders nothing but remembers what it was told, so tests can see what a device
// would have played.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.hpp"

namespace audio_test {

class RecordingOutput final : public engine::AudioOutput {
 public:
  struct Rendered {
    std::string clip;
    bool loop = false;
    float volume = 0;
    bool stopped = false;
  };

  const char* Name() const override { return "recording"; }
  bool HasDevice() const override { return true; }
  Voice Start(const engine::AudioClip& clip, bool loop, float volume) override {
    voices[++last] = {clip.name(), loop, volume, false};
    return last;
  }
  void SetVolume(Voice v, float volume) override {
    if (auto it = voices.find(v); it != voices.end()) it->second.volume = volume;
  }
  void Stop(Voice v) override {
    ++stopCalls;
    if (auto it = voices.find(v); it != voices.end()) it->second.stopped = true;
  }
  bool IsSounding(Voice v) const override {
    auto it = voices.find(v);
    return it != voices.end() && !it->second.stopped;
  }
  void StopAll() override {
    for (auto& [v, r] : voices) r.stopped = true;
  }

  int Sounding() const {
    int n = 0;
    for (const auto& [v, r] : voices) n += r.stopped ? 0 : 1;
    return n;
  }
  const Rendered& Latest() const { return voices.rbegin()->second; }

  std::map<Voice, Rendered> voices;
  Voice last = 0;
  int stopCalls = 0;
};

// Makes a RecordingOutput current and returns it (owned by the audio module).
inline RecordingOutput* InstallRecordingOutput() {
  auto out = std::make_unique<RecordingOutput>();
  RecordingOutput* raw = out.get();
  engine::audio::SetOutput(std::move(out));
  return raw;
}

// A clip of `seconds` of silence-free PCM at 44100 Hz, mono.
inline engine::AudioClip TestClip(const std::string& name, double seconds) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * 44100 + 0.5), 1000);
  return engine::AudioClip::FromPcm16(name, std::move(pcm), 1, 44100);
}

}  // namespace audio_test
