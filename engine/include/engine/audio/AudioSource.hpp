#pragma once
// A component that plays one clip. Its fields are plain values like any component's; the audio
// system takes them over at the end of every frame and moves the playback clock on at the start
// of the next by the real frame time, so isPlaying and time are exact without a device.
#include <vector>

#include "engine/audio/AudioVoice.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

class AudioSource : public Component {
  SKID_COMPONENT(AudioSource)

 public:
  AudioSource();
  AudioSource(const AudioSource& other);  // the settings, not the playback
  ~AudioSource() override;

  AudioClip clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  bool playOnAwake = true;

  // From the start; with no clip nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const { return voice_.isPlaying(); }
  float time() const { return voice_.time(); }

  // Prefab fields: "clip" (a resource path such as "Sounds/<name>"), "loop", "volume",
  // "playOnAwake".
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void Sync();
  AudioVoice voice_;
};

// Makes "AudioSource" known to prefab and scene files.
void RegisterAudioComponents();

// Moves every source's clock on once a frame. Joins the engine's frame the first time a source
// is created.
class AudioSystem final : public EngineSystem {
 public:
  static AudioSystem& Get();
  void BeginFrame() override;
  void EndFrame() override;
  size_t SourceCount() const { return sources_.size(); }

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  std::vector<AudioSource*> sources_;
  bool joined_ = false;
};

}  // namespace engine
