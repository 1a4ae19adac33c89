/*
 * Plays effects and background tracks through audio sources kept for reuse, and passes save
 * requests on to GameSaves. Effects and looped music get a source on first use, while the two
 * fading tracks use sources from the scene. Starting a sound depends on setting_Music; stopping
 * one does not. Awake must have run first, since it creates the save object that the three save
 * calls use unchecked.
 */
#include "audio/AudioManager.hpp"

#include "core/PrefsTags.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"

using namespace engine;

namespace {
bool MusicOn() { return PlayerPrefs::GetInt(PrefsTags::setting_Music) == 1; }
bool IsDrift(const std::string& name) { return name.find("piaoyi") != std::string::npos; }
}  // namespace

void AudioManager::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.ReadObject(entry, "uiBgm", uiBgmObject_);
  context.ReadObject(entry, "gameBgm", gameBgmObject_);
  context.Read(entry, "play_Time", play_Time);
  context.Read(entry, "stop_Time", stop_Time);
}

void AudioManager::Awake() {
  // A reloaded scene brings its own copy; the one that survived the reload keeps playing.
  if (AudioManager* survivor = Instance(); survivor && survivor != this) {
    // Start reads this flag, so the copy leaves the music alone if Start still runs on it.
    duplicate_ = true;
    Destroy(gameObject());
    return;
  }
  PublishInstance();
  DontDestroyOnLoad(gameObject());
  saves_ = std::make_shared<GameSaves>(Application::persistentDataPath());
  if (uiBgmObject_) audioSource_UI_BGM = uiBgmObject_->GetComponent<AudioSource>();
  if (gameBgmObject_) audioSource_Game_BGM = gameBgmObject_->GetComponent<AudioSource>();
  // PlayBGMusic's tween reports here by name. The pointer form of any_cast yields null for another
  // type, so an int or a double is ignored.
  RegisterMessage("ChangeBGVolume", [this](const std::any& v) {
    if (auto* f = std::any_cast<float>(&v)) ChangeBGVolume(*f);
  });
}

void AudioManager::Start() {
  if (duplicate_) return;
  if (AudioSource* ui = audioSource_UI_BGM.Get()) {
    if (MusicOn())
      ui->Play();
    else
      ui->Stop();
  }
  if (AudioSource* game = audioSource_Game_BGM.Get()) game->Stop();
}

void AudioManager::PlaySound(const std::string& soundName) {
  if (!MusicOn()) return;
  auto it = Sound.find(soundName);
  // An entry whose source has gone is rebuilt as well, which is why insert_or_assign is used
  // below: a plain insert would keep the empty reference.
  if (it == Sound.end() || !it->second) {
    GameObject* host = GameObject::Find("AudioManager");
    if (!host) host = gameObject();
    AudioSource* src = host->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = AudioClip::Load("Sounds/" + soundName);
    audioSource = src;
    it = Sound.insert_or_assign(soundName, Ref<AudioSource>(src)).first;
  }
  if (IsDrift(soundName) && IsThroughSoundPlaying()) return;  // never one screech over another
  it->second->Play();
}

void AudioManager::StopSound(const std::string& soundName) {
  auto it = Sound.find(soundName);
  if (it != Sound.end() && it->second && it->second->isPlaying()) it->second->Stop();
}

void AudioManager::StopAllSound() {
  for (auto& [name, src] : Sound)
    if (src && src->isPlaying()) src->Stop();
}

bool AudioManager::IsThroughSoundPlaying() const {
  for (const auto& [name, src] : Sound)
    if (IsDrift(name) && src && src->isPlaying()) return true;
  return false;
}

// known separates a wrong name from a right name whose source is missing. Both give null, but the
// callers run their action only for the wrong name.
AudioSource* AudioManager::PickBackground(const std::string& soundName, bool& known) {
  known = true;
  if (soundName == SoundName::BGM_UI) {
    if (!audioSource_UI_BGM) Debug::Log("UIBGM空了空了");
    return audioSource_UI_BGM.Get();
  }
  if (soundName == SoundName::BGM_Game) {
    if (!audioSource_Game_BGM) Debug::Log("GAMEBGM空了空了");
    return audioSource_Game_BGM.Get();
  }
  known = false;
  return nullptr;
}

// action runs at once if the name is wrong or the track already plays, otherwise after the fade.
// It does not run when music is off or the source is missing.
void AudioManager::OnMyPlayBGM(const std::string& soundName, std::function<void()> action) {
  if (!MusicOn()) return;
  if (soundName == SoundName::BGM_Game) Debug::Log("播放GAMEBGM");
  bool known = false;
  AudioSource* src = PickBackground(soundName, known);
  if (!known) {
    Debug::Log("错误！！！错误的BGM名称");
    if (action) action();
    return;
  }
  if (!src) return;
  if (src->isPlaying()) {
    if (action) action();
    return;
  }
  StartCoroutine(FadeIn(Ref<AudioSource>(src), std::move(action)));
}

void AudioManager::OnMyStopBGM(const std::string& soundName, std::function<void()> action) {
  bool known = false;
  AudioSource* src = PickBackground(soundName, known);
  if (!known) {
    Debug::Log("错误！！！错误的BGM名称");
    if (action) action();
    return;
  }
  if (!src) return;
  if (!src->isPlaying()) {
    if (action) action();
    return;
  }
  StartCoroutine(FadeOut(Ref<AudioSource>(src), std::move(action)));
}

// The callback holds its own copy of the name because it can run after this call has returned. If
// the first track is already silent, the callback runs at once and the second starts without a
// wait.
void AudioManager::SwitchBGM(const std::string& from, const std::string& to) {
  // The manager may be replaced while the fade runs; the newest one starts the other track.
  OnMyStopBGM(from, [to] {
    if (AudioManager* m = Instance()) m->OnMyPlayBGM(to, nullptr);
  });
}

// Volume goes to 0 before Play so the track can't start loud. Each step moves on from the current
// volume, not from 0, so the rise is quick: with play_Time 1 and steps of 0.25 it goes 0.25,
// 0.625, 0.906, 1.
Routine AudioManager::FadeIn(Ref<AudioSource> source, std::function<void()> action) {
  float t = 0.0f;
  source->volume = 0.0f;
  source->Play();
  while (t <= play_Time) {
    t += Time::deltaTime;
    if (!source) co_return;
    if (!MusicOn()) co_return;  // sound was switched off during the fade: stay silent
    source->volume = math::Lerp(source->volume, 1.0f, t / play_Time);
    co_await NextFrame();
  }
  if (MusicOn() && action) action();
}

// The same curve downwards: from 1, such steps give 0.75, 0.375, 0.094, 0. A source found gone
// during the fade ends the routine without running action.
Routine AudioManager::FadeOut(Ref<AudioSource> source, std::function<void()> action) {
  float t = 0.0f;
  while (t <= stop_Time) {
    t += Time::deltaTime;
    if (!source) co_return;
    source->volume = math::Lerp(source->volume, 0.0f, t / stop_Time);
    co_await NextFrame();
  }
  if (source) source->Stop();
  if (action) action();
}

// Only the volume changes; a playing track plays on unheard, so OnMyPlayBGM takes it as started
// and begins no fade.
void AudioManager::OnOpenOrCloseUIBG(bool active) {
  if (AudioSource* ui = audioSource_UI_BGM.Get()) ui->volume = active ? 1.0f : 0.0f;
}

void AudioManager::PlayBGMusic(const std::string& musicName) {
  StopBGMusic();
  // Ends a fade still running on this object, which would otherwise go on writing the volume of
  // whatever audioSource points to.
  Tween::Stop(gameObject());
  if (!MusicOn()) return;
  auto it = Music.find(musicName);
  if (it != Music.end() && it->second) {
    it->second->Play();
    return;
  }
  AudioSource* src = gameObject()->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->loop = true;
  src->clip = AudioClip::Load("Sounds/" + musicName);
  audioSource = src;
  Tween::ValueTo(gameObject(), Tween::Args("from", 0.0f, "to", 1.0f, "time", 5.0f, "onupdate", "ChangeBGVolume"));
  Music.insert_or_assign(musicName, Ref<AudioSource>(src));
  src->Play();
}

void AudioManager::StopBGMusic() {
  for (auto& [name, src] : Music)
    if (src) src->Stop();
}

void AudioManager::ChangeBGVolume(float value) {
  if (AudioSource* src = audioSource.Get()) src->volume = value;
}

void AudioManager::SaveCarCollectJsonData() { saves_->SaveCarCollectJsonData(); }
void AudioManager::SaveAchievementJsonData() { saves_->SaveAchievementJsonData(); }
void AudioManager::SaveCheckPointJsonData() { saves_->SaveCheckPointJsonData(); }

// --- VibrateHD -------------------------------------------------------------------------------

void VibrateHD::SmallVibrate() {
  if (PlayerPrefs::GetInt(PrefsTags::setting_Vibrate) == 1) Vibrate(35);
}
void VibrateHD::MediumVibrate() {
  if (PlayerPrefs::GetInt(PrefsTags::setting_Vibrate) == 1) Vibrate(55);
}
void VibrateHD::LargeVibrate() {
  if (PlayerPrefs::GetInt(PrefsTags::setting_Vibrate) == 1) Vibrate(85);
}
// Does not read setting_Vibrate; the three sized calls check it first.
void VibrateHD::Vibrate(long long tm) { DeviceServices::Get().Vibrate(tm); }
