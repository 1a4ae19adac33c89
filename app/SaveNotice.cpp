#include "SaveNotice.hpp"

#include "engine/core/Core.hpp"
#include "engine/ui/Text.hpp"

namespace skid {
namespace {

// Game time may stand still (a paused game, the tutorial's freeze): the card goes by real time.
class NoticeTimer : public engine::Component {
  SKID_COMPONENT(NoticeTimer)
 public:
  float left = 0.0f;
  void Update() override {
    left -= engine::Time::unscaledDeltaTime;
    if (left <= 0.0f) engine::Destroy(gameObject());
  }
};

}  // namespace

void ShowSaveNotice(const std::string& text, float seconds) {
  using namespace engine;
  GameObject* card = Instantiate(Resources::Load<Prefab>("Prefab/UI/SaveNotice"));
  if (!card) return;  // the log already says why
  if (auto* label = card->GetComponentInChildren<ui::Text>()) label->text = text;
  if (seconds > 0) card->AddComponent<NoticeTimer>()->left = seconds;
}

}  // namespace skid
