/*
 * Lets scene components play clips through voices. A source joins one shared list when constructed
 * and leaves it when destroyed, and the first to join also adds the system to the engine. At the
 * start of a frame the list is walked to copy each source's public fields into its voice and move
 * the voice's clock on; a second walk at the end passes on what changed during the frame.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Prefab.hpp"
#include "engine/core/Time.hpp"

namespace engine {

AudioSource::AudioSource() { AudioSystem::Get().Register(this); }

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), volume(other.volume), playOnAwake(other.playOnAwake) {
  AudioSystem::Get().Register(this);
}

AudioSource::~AudioSource() { AudioSystem::Get().Unregister(this); }

// The fields go in first because setting a different clip stops the voice; later syncs with the
// same clip leave the playback alone.
void AudioSource::Play() {
  Sync();
  voice_.Play();
}

void AudioSource::Stop() { voice_.Stop(); }

void AudioSource::Sync() {
  voice_.SetClip(clip);
  voice_.SetLoop(loop);
  voice_.SetVolume(volume);
}

void AudioSource::Load(const nlohmann::json& entry, PrefabContext& context) {
  std::string path;
  if (context.Read(entry, "clip", path)) clip = AudioClip::Load(path);
  context.Read(entry, "loop", loop);
  context.Read(entry, "volume", volume);
  context.Read(entry, "playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void RegisterAudioComponents() {
  auto& r = ComponentRegistry::Get();
  if (r.BeginGroup("engine/audio")) r.Register<AudioSource>();
}

AudioSystem& AudioSystem::Get() {
  // Never destroyed: scenes torn down after it at exit still unregister their sources.
  static AudioSystem* system = new AudioSystem;
  return *system;
}

void AudioSystem::Register(AudioSource* source) {
  if (!joined_) {
    joined_ = true;
    Engine::Get().AddSystem(this);
  }
  sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  // The last entry fills the gap, so nothing shifts but the order of sources may change.
  if (it != sources_.end()) {
    *it = sources_.back();
    sources_.pop_back();
  }
}

void AudioSystem::BeginFrame() {
  // Real time, as the device plays it: a paused game (time scale 0) does not freeze its music.
  for (AudioSource* s : sources_) {
    s->Sync();
    s->voice_.Advance(Time::unscaledDeltaTime);
  }
}

void AudioSystem::EndFrame() {
  for (AudioSource* s : sources_) s->Sync();
}

}  // namespace engine
