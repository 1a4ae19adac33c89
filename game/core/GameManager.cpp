#include "core/GameManager.hpp"

#include "audio/AudioManager.hpp"
#include "core/PrefsInitialize.hpp"
#include "engine/core/Input.hpp"

namespace {
GameManager* g_instance = nullptr;
}

GameManager* GameManager::Instance() { return g_instance; }

void GameManager::PrefsInitialize() { ::PrefsInitialize(); }

void GameManager::Awake() {
  g_instance = this;
  PrefsInitialize();
}

void GameManager::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void GameManager::Update() {
#if !defined(__ANDROID__)
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::Y)) {
    if (onDevHomeMusic) onDevHomeMusic();
    else if (AudioManager* a = AudioManager::Instance())
      a->OnMyStopBGM(SoundName::BGM_Game, [] {
        if (AudioManager* b = AudioManager::Instance()) b->OnMyPlayBGM(SoundName::BGM_UI, nullptr);
      });
  }
  if (Input::GetKeyDown(KeyCode::N)) {
    if (onDevGameMusic) onDevGameMusic();
    else if (AudioManager* a = AudioManager::Instance())
      a->OnMyStopBGM(SoundName::BGM_UI, [] {
        if (AudioManager* b = AudioManager::Instance()) b->OnMyPlayBGM(SoundName::BGM_Game, nullptr);
      });
  }
  const KeyCode digits[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  for (int i = 0; i < 4; ++i)
    if (Input::GetKeyDown(digits[i]) && onDevTrackColor) onDevTrackColor(i);
#endif
}
