/*
 * Runs colour fades as coroutines on one component, next to the start-up of the preferences and
 * the desktop key shortcuts. ChangeColor and DoBreathChangColor only start the routines;
 * DoChangeColor and BreathChangeColor then rewrite the material once per frame, with its current
 * colour as the state carried between frames. The stopBreath flag is shared by the breathing
 * loops, and starting one clears it.
 */
#include "core/GameManager.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.hpp"
#include "core/PrefsInitialize.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/Material.hpp"

namespace {
}

// The leading :: picks the free function; without it this method would call itself without end.
void GameManager::PrefsInitialize() { ::PrefsInitialize(); }

void GameManager::Awake() {
  PublishInstance();
  PrefsInitialize();
}

void GameManager::Update() {
#if !defined(__ANDROID__)
  if (!devKeys) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::Y)) {
    if (onDevHomeMusic) onDevHomeMusic();
    else if (AudioManager* a = AudioManager::Instance())
      a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
  }
  if (Input::GetKeyDown(KeyCode::N)) {
    if (onDevGameMusic) onDevGameMusic();
    else if (AudioManager* a = AudioManager::Instance())
      a->SwitchBGM(SoundName::BGM_UI, SoundName::BGM_Game);
  }
  const KeyCode digits[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  for (int i = 0; i < 4; ++i)
    if (Input::GetKeyDown(digits[i])) {
      if (onDevTrackColor) onDevTrackColor(i);
      else if (TrackEffect* t = TrackEffect::Instance()) t->OnChangeTrackColor(i);
    }
#endif
}

namespace {
const engine::Color kOpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);

engine::Color ColorOf(const engine::Material& m) {
  glm::vec4 c = m.GetColor();
  return engine::Color(c.r, c.g, c.b, c.a);
}
void SetColorOf(engine::Material& m, const engine::Color& c) { m.SetColor(c.ToVec4()); }
}  // namespace

void GameManager::ChangeColor(std::shared_ptr<engine::Material> target, engine::Color from, engine::Color to,
                              float time, std::function<void()> action) {
  StartCoroutine(DoChangeColor(std::move(target), from, to, time, std::move(action)));
}

// Parameters are taken by value because they must live across frames; the shared pointer keeps the
// material alive until the fade ends.
engine::Routine GameManager::DoChangeColor(std::shared_ptr<engine::Material> target, engine::Color from,
                                           engine::Color to, float time, std::function<void()> action) {
  if (!target) co_return;
  if (!(from == kOpaqueBlack)) SetColorOf(*target, from);
  float timer = 0.0f;
  // The colour is read back each frame, so the fade chases `to` rather than running straight.
  while (timer <= time) {
    timer += engine::Time::deltaTime;
    // With time 0.5 and frames of 0.1, t runs 0.2, 0.4, 0.6, so the distance left falls to 0.8,
    // 0.48 and 0.192 of the start. A time of zero gives 1 and jumps to the target without a
    // division.
    const float t = time > 0.0f ? std::min(timer / time, 1.0f) : 1.0f;
    SetColorOf(*target, engine::LerpColor(ColorOf(*target), to, t));
    co_await engine::NextFrame();
  }
  SetColorOf(*target, to);
  if (action) action();
}

void GameManager::DoBreathChangColor(std::shared_ptr<engine::Material> target, engine::Color from,
                                     engine::Color to, float time, std::function<void()> action) {
  stopBreath = false;
  StartCoroutine(BreathChangeColor(std::move(target), from, to, time, std::move(action)));
}

engine::Routine GameManager::BreathChangeColor(std::shared_ptr<engine::Material> target, engine::Color from,
                                               engine::Color to, float time, std::function<void()> action) {
  if (!target) co_return;
  time = std::max(time, 1e-3f);  // a loop must wait at least one frame per swing
  for (;;) {
    SetColorOf(*target, from);
    float timer = 0.0f;
    while (timer <= time) {
      timer += engine::Time::deltaTime;
      // With time 1 and frames of 0.5 the weights are about 0.48, 0.84 and 1.0, again applied to
      // the colour already reached.
      SetColorOf(*target, engine::LerpColor(ColorOf(*target), to, std::sin(timer / time)));
      co_await engine::NextFrame();
    }
    SetColorOf(*target, to);
    if (action) action();
    // Tested only after a full swing and its action, so a loop ended by the flag rests on an end
    // colour.
    if (stopBreath) co_return;
    std::swap(from, to);  // and back again
  }
}

void GameManager::StopDoBreathChangColor() {
  // This also cuts one-way fades short, before their final colour and their action.
  StopAllCoroutines();
  stopBreath = true;
}

void GameManager::OnChangeNumScale(engine::GameObject* go) {
  if (!go) {
    engine::Debug::Log("错误！！！num缩放空了");
    return;
  }
  engine::Tween::ScaleFrom(go, engine::Tween::Args("scale", engine::Vector3(0.3f), "time", 0.5f, "easeType", "linear"));
}
