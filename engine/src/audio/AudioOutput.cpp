#include "engine/audio/AudioOutput.hpp"

#include <system_error>
#include <thread>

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

namespace {
AudioOutput& MakeCurrent(std::unique_ptr<AudioOutput> out, const std::string& error) {
  if (!out) Debug::Log("Audio: no sound device (" + error + "), playing silently");
  SetOutput(std::move(out));
  return Output();
}
}  // namespace

AudioOutput& OpenDefaultOutput() {
  std::string error;
  auto out = OpenSdlMixerOutput(&error);
  return MakeCurrent(std::move(out), error);
}

struct OutputOpening::State {
  std::thread thread;
  std::unique_ptr<AudioOutput> output;
  std::string error;
  bool opened = false, taken = false;

  void Open() {
    output = OpenSdlMixerOutput(&error);
    opened = true;
  }
};

OutputOpening::OutputOpening() : state_(std::make_unique<State>()) {
#ifndef __EMSCRIPTEN__
  try {
    state_->thread = std::thread([s = state_.get()] { s->Open(); });
  } catch (const std::system_error&) {
    // No thread: Take() opens the output on its caller's thread.
  }
#endif
}

OutputOpening::~OutputOpening() {
  if (state_->thread.joinable()) state_->thread.join();
}

AudioOutput& OutputOpening::Take() {
  State& s = *state_;
  if (s.taken) return Output();
  s.taken = true;
  if (s.thread.joinable()) s.thread.join();
  if (!s.opened) s.Open();
  return MakeCurrent(std::move(s.output), s.error);
}

}  // namespace engine::audio
