#pragma once
// The combo count that grows out of the screen: digit images laid out in one of four holders by
// the number of digits, with narrow ones where a one stands first or last.
#include <memory>
#include <vector>

#include "engine/core/Core.hpp"

namespace engine::ui {
struct Sprite;
}

class ComboEffect : public engine::Component {
  SKID_COMPONENT(ComboEffect)
 public:
  using SpritePtr = std::shared_ptr<engine::ui::Sprite>;

  std::vector<SpritePtr> numArray;  // the digits 0 to 9
  SpritePtr oneLeft;                // a one in the last place
  SpritePtr oneRight;               // a one in the first place
  engine::Ref<engine::GameObject> oneNum, twoNum, ThreeNum, ThreeNumWithOneInMiddle;

  // "numArray": ten sprite names, "oneLeft", "oneRight": sprite names.
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void Start() override;

  void OnShowNumMethod(int num) { ShowNumMethod(num); }
  void ShowNumMethod(int num);

 private:
  SpritePtr Digit(int d) const;
  void SetImage(engine::GameObject* holder, int child, const SpritePtr& sprite);
};
