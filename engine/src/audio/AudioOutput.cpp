#include "engine/audio/AudioOutput.hpp"

#include "engine/core/Debug.hpp"

namespace engine::audio {

namespace {
struct Current {
  std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
  uint32_t generation = 1;
};
// Never destroyed: sources torn down by other statics at exit may still ask for it. The app
// closes the device with SetOutput(nullptr) before it quits.
Current& State() {
  static Current* state = new Current;
  return *state;
}
}  // namespace

AudioOutput& Output() { return *State().output; }

void SetOutput(std::unique_ptr<AudioOutput> output) {
  Current& s = State();
  s.output->StopAll();
  s.output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
  ++s.generation;
}

uint32_t OutputGeneration() { return State().generation; }

AudioOutput& OpenDefaultOutput() {
  std::string error;
  if (auto out = OpenSdlMixerOutput(&error)) {
    SetOutput(std::move(out));
  } else {
    Debug::Log("Audio: no sound device (" + error + "), playing silently");
    SetOutput(nullptr);
  }
  return Output();
}

}  // namespace engine::audio
