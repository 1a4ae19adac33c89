/*
 * Carries out theme changes on single objects, one component for the texture and one for the
 * colour. Enabling a component registers it with the theme manager and puts the current theme on
 * at once; disabling or destroying it ends its running fade and takes it off the list. The manager
 * then calls SwapTexture or SwapColor, and a coroutine does the fade frame by frame. A texture
 * swap lends the renderer a temporary material and has to give the saved one back however it ends,
 * while a colour fade writes straight to the renderer's material.
 */
#include "effects/ThemeSwaps.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "effects/ThemeManager.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

using engine::Color;

namespace {
// Registration goes quietly when the scene has no theme manager (a piece laid in a test or a
// tool keeps the look it is built with); the manager's own warning is for its callers.
bool HaveManager() {
  ThemeManager* m = ThemeManager::instance.Get();
  return m && !m->IsDestroyed();
}

// Share of the time gone by, held at 1: 0.75 of 1.5 seconds gives 0.5. A time of 0 or less counts
// as finished, which also avoids the division.
float Step(float timer, float time) { return time > 0.0f ? std::min(timer / time, 1.0f) : 1.0f; }
}  // namespace

// ------------------------------------------------------------------ texture swap

void TextureSwapComp::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  context.Read(entry, "shader", shader);
  context.Read(entry, "texture_index", texture_index);
}

void TextureSwapComp::Awake() { target = gameObject()->GetComponent<engine::MeshRenderer>(); }

// Without a manager the component stays unregistered and keeps its built look; registered_
// remembers which case it was for Unregister.
void TextureSwapComp::OnEnable() {
  if (!HaveManager()) return;
  ThemeManager::AddTextureSwap(this);
  registered_ = true;
  if (auto to = ThemeManager::instance->CurrentTexture(texture_index)) SetTexture(to);
  if (engine::MeshRenderer* r = target.Get(); r && r->sharedMaterial())
    ThemeManager::instance->PrewarmSwaps(*r->sharedMaterial(), texture_index, shader);
}

void TextureSwapComp::OnDisable() {
  StopSwap();
  Unregister();
}

// Safe to follow OnDisable: StopSwap finds nothing left to stop and registered_ is already false.
void TextureSwapComp::OnDestroy() {
  StopSwap();
  Unregister();
}

// The quiet check comes first, so pieces that outlive the manager don't each write its warning.
void TextureSwapComp::Unregister() {
  if (registered_ && HaveManager()) ThemeManager::RemoveTextureSwap(this);
  registered_ = false;
}

void TextureSwapComp::SetTexture(const TexturePtr& to) {
  engine::MeshRenderer* r = target.Get();
  if (!r || !to) return;
  // During a swap the renderer holds the temporary material: the texture belongs on its own.
  if (saved_)
    saved_->SetMainTexture(to);
  else if (engine::Material* m = r->sharedMaterial())
    m->SetMainTexture(to);
}

// The action of a stopped swap is not run, and the material put back has not received the incoming
// texture.
void TextureSwapComp::StopSwap() {
  if (!is_swaping && !saved_) return;
  StopCoroutine(routine_);
  routine_ = {};
  if (engine::MeshRenderer* r = target.Get(); r && saved_) r->SetSharedMaterial(saved_);
  saved_.reset();
  is_swaping = false;
}

void TextureSwapComp::SwapTexture(TexturePtr to, float time, std::function<void()> action) {
  // Must come before the new swap starts, or that one would save the temporary material as the
  // object's own.
  if (is_swaping) StopSwap();
  if (!target || IsDestroyed()) return;
  routine_ = StartCoroutine(Swap(std::move(to), time, std::move(action)));
}

engine::Routine TextureSwapComp::Swap(TexturePtr to, float time, std::function<void()> action) {
  engine::MeshRenderer* r = target.Get();
  // Ends without running the action when there is nothing to fade.
  if (!r || !r->sharedMaterialPtr()) co_return;
  is_swaping = true;
  float timer = 0.0f, mix = 0.0f;
  // Holding the pointer keeps the material alive while the renderer draws the temporary one, and
  // tells SetTexture and StopSwap where the real one is.
  saved_ = r->sharedMaterialPtr();
  // A copy keeps the blending, colour and tiling of the object's own material during the fade.
  std::shared_ptr<engine::Material> temp = saved_->Clone();
  temp->SetShader(shader);
  temp->SetMainTexture(saved_->MainTexture());
  temp->SetTexture("_SubTex", to);
  temp->SetFloat("_MixValue", 0.0f);
  r->SetSharedMaterial(temp);
  while (timer <= time) {
    timer += engine::Time::deltaTime;
    // Blends from the last mix, not from 0, so the fade runs ahead of a straight line: with 1.5
    // seconds and steps of 0.5 the mix goes 0.33, 0.78, 1.
    mix = engine::math::Lerp(mix, 1.0f, Step(timer, time));
    temp->SetFloat("_MixValue", mix);
    co_await engine::NextFrame();
  }
  // Fetched again because the renderer may have gone during the waits.
  r = target.Get();
  if (r) {
    saved_->SetMainTexture(to);
    r->SetSharedMaterial(saved_);
  }
  // Cleared before the action runs, so an action that starts another swap here finds none in
  // progress; nothing after the action touches the members.
  saved_.reset();
  is_swaping = false;
  routine_ = {};
  if (action) action();
}

// ------------------------------------------------------------------ colour swap

void ColorSwapComp::Awake() { target = gameObject()->GetComponent<engine::MeshRenderer>(); }

void ColorSwapComp::OnEnable() {
  if (!HaveManager()) return;
  ThemeManager::AddColorSwap(this);
  registered_ = true;
  SetColor(ThemeManager::instance->CurrentColor());
}

// A stopped fade leaves its half-way colour on; OnEnable sets the theme's colour afresh when there
// is a manager.
void ColorSwapComp::OnDisable() {
  Unregister();
  StopAllCoroutines();
}

void ColorSwapComp::OnDestroy() {
  Unregister();
  StopAllCoroutines();
}

void ColorSwapComp::Unregister() {
  if (registered_ && HaveManager()) ThemeManager::RemoveColorSwap(this);
  registered_ = false;
}

// Asked for on each use rather than kept, so a renderer lost in mid-fade gives null and the step
// is skipped.
engine::Material* ColorSwapComp::Material() {
  engine::MeshRenderer* r = target.Get();
  return r ? r->material() : nullptr;
}

void ColorSwapComp::SetColor(const Color& to) {
  if (engine::Material* m = Material()) m->SetColor(to.ToVec4());
}

void ColorSwapComp::SwapColor(Color to, float time, std::function<void()> action) {
  if (!target || IsDestroyed()) return;
  StartCoroutine(Fade(to, time, std::move(action)));
}

engine::Routine ColorSwapComp::Fade(Color to, float time, std::function<void()> action) {
  float timer = 0.0f;
  while (timer <= time) {
    timer += engine::Time::deltaTime;
    if (engine::Material* m = Material()) {
      // Read back each frame, so the fade chases its target and arrives ahead of a straight line.
      const glm::vec4 c = m->GetColor();
      m->SetColor(engine::LerpColor(Color(c.r, c.g, c.b, c.a), to, Step(timer, time)).ToVec4());
    }
    co_await engine::NextFrame();
  }
  // Lands on the exact colour, and is the only step that sets it when the time is below 0 and the
  // loop never runs.
  SetColor(to);
  if (action) action();
}
