/*
 * Shows the saved diamond count, plays a particle effect on request and switches three hint
 * objects. Load takes the effect and the hints from the prefab entry, and Initialize finds the
 * text and fills it. The count comes from PlayerPrefs, so code that changes the saved value calls
 * ChangeDiamondText afterwards.
 */
#include "ui/endless/DiamondPanel.hpp"

#include "core/PrefsTags.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

void DiamondPanel::Load(const nlohmann::json& entry, PrefabContext& context) {
  GameObject* o = nullptr;
  // The effect needs the extra test on o because GetComponent is called through it; the hints
  // below only store the pointer.
  if (context.ReadObject(entry, "DiamondEffect", o) && o) DiamondEffect = o->GetComponent<ParticleSystem>();
  if (context.ReadObject(entry, "TapAndHolo_Obj", o)) TapAndHolo_Obj = o;
  if (context.ReadObject(entry, "KeepHoloing_Obj", o)) KeepHoloing_Obj = o;
  if (context.ReadObject(entry, "ReleaseNow_Obj", o)) ReleaseNow_Obj = o;
}

void DiamondPanel::Initialize() {
  diamondText = Part<ui::Text>("Text");
  if (ParticleSystem* p = DiamondEffect.Get()) p->Stop();
  ChangeDiamondText();
}

void DiamondPanel::ChangeDiamondText() {
  diamondShown = std::to_string(PlayerPrefs::GetInt(PrefsTags::diamond));
  if (ui::Text* t = diamondText.Get()) t->text = diamondShown;
}

void DiamondPanel::OnUIDiamondEffectShow() {
  Debug::Log("显示钻石效果");
  if (ParticleSystem* p = DiamondEffect.Get()) {
    p->Stop();
    p->Play(true);
  }
}

// The shown flag and the time scale follow the request even when the hint object is absent.
void DiamondPanel::SetHint(Ref<GameObject>& obj, bool& shown, bool active, const char* name) {
  if (GameObject* o = obj.Get()) o->SetActive(active);
  shown = active;
  Debug::Log(std::string(active ? "Show" : "Close") + name);
  // Not counted: hiding any hint resumes time even while another is still shown.
  Time::timeScale = active ? 0.0f : 1.0f;
}

void DiamondPanel::OnSetTapAndHoloTextActive(bool active) { SetHint(TapAndHolo_Obj, tapAndHoloShown, active, "TapAndHolo"); }
void DiamondPanel::OnSetKeepHoloingTextActive(bool active) { SetHint(KeepHoloing_Obj, keepHoloingShown, active, "KeepHoloing"); }
void DiamondPanel::OnSetReleaseNowTextActive(bool active) { SetHint(ReleaseNow_Obj, releaseNowShown, active, "ReleaseNow"); }
