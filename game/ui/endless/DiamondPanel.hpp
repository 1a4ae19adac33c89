#pragma once
// The diamond counter, its sparkle, and the three steering hints whose showing freezes time.
#include <string>

#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class Text;
}

class DiamondPanel : public Screen<DiamondPanel> {
  SKID_COMPONENT(DiamondPanel)
 public:
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Start() override { Initialize(); }

  void Initialize();
  void ChangeDiamondText();
  void OnUIDiamondEffectShow();
  void OnSetTapAndHoloTextActive(bool active);
  void OnSetKeepHoloingTextActive(bool active);
  void OnSetReleaseNowTextActive(bool active);

  engine::Ref<engine::ParticleSystem> DiamondEffect;
  engine::Ref<engine::GameObject> TapAndHolo_Obj, KeepHoloing_Obj, ReleaseNow_Obj;

  // What the screen shows (read by the autopilot like a player reads the hints).
  std::string diamondShown;
  bool tapAndHoloShown = false, keepHoloingShown = false, releaseNowShown = false;

 private:
  engine::Ref<engine::ui::Text> diamondText;  // child "Text"
  void SetHint(engine::Ref<engine::GameObject>& obj, bool& shown, bool active, const char* name);
};
