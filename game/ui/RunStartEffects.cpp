/*
 * Plays and stops the particle effects of the current car model around the start of a run, and
 * spawns the countdown numbers. The car is fetched from Global on every call and no effect is kept
 * here, so a changed car model is picked up by itself. A missing car, child or particle system
 * makes the step concerned do nothing.
 */
#include "ui/RunStartEffects.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "effects/ThemeManager.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Text.hpp"
#include "track/EffectTags.hpp"
#include "track/ResMgr.hpp"

using namespace engine;

namespace runStartEffects {

namespace {
// Particle system on child `i` of the car model's effect holder (child 1).
ParticleSystem* CarEffect(int i) {
  GameObject* car = Global::Instance()->CurCarObj.Get();
  // The effect holder is child 1, so a model with fewer than two children has none. Only the upper
  // end of `i` is checked: callers must not pass a negative index.
  if (!car || car->transform()->childCount() < 2) return nullptr;
  Transform* fx = car->transform()->GetChild(1);
  if (i >= fx->childCount()) return nullptr;
  return fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>();
}

ParticleSystem* ChildSystem(Transform* t, int i) {
  if (!t || i >= t->childCount()) return nullptr;
  return t->GetChild(i)->gameObject()->GetComponent<ParticleSystem>();
}
}  // namespace

void CarStartEffectShow() {
  // A run's countdown: the scenery's next theme change is counted from here.
  if (CarControllTest* car = CarControllTest::Instance()) car->runDistance = 0.0f;
  if (ThemeManager* themes = ThemeManager::instance.Get()) themes->OnStart();
  // Resetting the distance and starting the theme come before this test, so they happen even when
  // there is no car model to play effects on.
  if (!Global::Instance()->CurCarObj) return;
  if (ParticleSystem* p = CarEffect(1)) p->Play();
  if (ParticleSystem* p = CarEffect(2)) p->Play();
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::car_PowerUp_CountDown321);
}

void CarRunningEffectShow() {
  GameObject* car = Global::Instance()->CurCarObj.Get();
  if (!car) return;
  if (ParticleSystem* p = CarEffect(3)) p->Play();
  // CarEffect made its own checks for effect 3; the holder is reached directly below, so its child
  // 2 needs at least three children to be there.
  if (car->transform()->childCount() < 2 || car->transform()->GetChild(1)->childCount() < 3) return;
  Transform* start = car->transform()->GetChild(1)->GetChild(2);
  // Each spark sits one level further down, at child 0 of these children. The second bound covers
  // a model with fewer than two of them.
  for (int i = 0; i < 2 && i < start->childCount(); ++i)
    if (ParticleSystem* p = ChildSystem(start->GetChild(i), 0)) p->Stop();
}

void StopAllEffectShow() {
  if (!Global::Instance()->CurCarObj) return;
  for (int i = 1; i <= 3; ++i)
    if (ParticleSystem* p = CarEffect(i)) p->Stop();
}

void SpawnCountDownText(Transform* parent, int num) {
  Debug::Log("countdown " + (num == 0 ? std::string("go") : std::to_string(num)));
  if (GameObject* t = ResMgr::Instance()->LoadModel(EffectTags::countDownText)) {
    t->transform()->SetParent(parent, false);
    t->transform()->SetLocalPosition(Vector3(0.0f, 304.0f, 0.0f));
    // 3 is written as "3" and 0 as "go", the same wording as in the log line above.
    if (ui::Text* text = t->GetComponent<ui::Text>()) text->text = num == 0 ? "go" : std::to_string(num);
  }
}

}  // namespace runStartEffects
