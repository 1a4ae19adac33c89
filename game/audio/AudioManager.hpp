#pragma once
// Sound effects by clip name, the two background tracks with their fades, and the game's three
// save writers. Survives scene reloads; the newest instance is `Instance`.
#include <functional>
#include <map>
#include <string>

#include "data/GameSaves.hpp"
#include "engine/audio/AudioSource.hpp"
#include "audio/SoundName.hpp"
#include "engine/core/Core.hpp"

class AudioManager : public engine::Component, public engine::SingleInstance<AudioManager> {
  SKID_COMPONENT(AudioManager)
 public:
  void Awake() override;
  void Start() override;
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  void PlaySound(const std::string& soundName);
  void StopSound(const std::string& soundName);
  void StopAllSound();
  bool IsThroughSoundPlaying() const;
  void OnMyPlayBGM(const std::string& soundName, std::function<void()> action);
  void OnMyStopBGM(const std::string& soundName, std::function<void()> action);
  // Fades `from` out, then `to` in: the move between the menu and the run music.
  void SwitchBGM(const std::string& from, const std::string& to);
  void OnOpenOrCloseUIBG(bool active);
  void PlayBGMusic(const std::string& musicName);
  void StopBGMusic();
  void ChangeBGVolume(float value);

  // Save writers of the car catalogue, the achievements and the level list.
  GameSaves* Saves() { return saves_.get(); }
  void SaveCarCollectJsonData();
  void SaveAchievementJsonData();
  void SaveCheckPointJsonData();

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> audioSource_UI_BGM;
  engine::Ref<engine::AudioSource> audioSource_Game_BGM;
  std::map<std::string, engine::Ref<engine::AudioSource>> Sound;
  std::map<std::string, engine::Ref<engine::AudioSource>> Music;
  float play_Time = 1.0f;
  float stop_Time = 1.0f;

 private:
  engine::Routine FadeIn(engine::Ref<engine::AudioSource> source, std::function<void()> action);
  engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, std::function<void()> action);
  engine::AudioSource* PickBackground(const std::string& soundName, bool& known);

  std::shared_ptr<GameSaves> saves_;
  bool duplicate_ = false;  // the reloaded scene's copy, on its way out
  // Scene paths of the two background sources, read from the scene.
  engine::GameObject* uiBgmObject_ = nullptr;
  engine::GameObject* gameBgmObject_ = nullptr;
};

// Short vibrations, honouring the "Vibrate" setting.
class VibrateHD {
 public:
  static void SmallVibrate();
  static void MediumVibrate();
  static void LargeVibrate();
  static void Vibrate(long long tm);
};
