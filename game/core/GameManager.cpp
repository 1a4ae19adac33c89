#include "core/GameManager.hpp"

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
  if (Input::GetKeyDown(KeyCode::Y) && onDevHomeMusic) onDevHomeMusic();
  if (Input::GetKeyDown(KeyCode::N) && onDevGameMusic) onDevGameMusic();
  const KeyCode digits[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  for (int i = 0; i < 4; ++i)
    if (Input::GetKeyDown(digits[i]) && onDevTrackColor) onDevTrackColor(i);
#endif
}
