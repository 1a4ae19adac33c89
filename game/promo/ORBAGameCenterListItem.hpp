#pragma once
// One row of the list of our other games: icon, title, description and a button to the game's
// store page. The icon is downloaded when the row is filled; until it arrives (or when it cannot
// be had) the row keeps the template's icon.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Coroutine.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Image;
class Text;
class Button;
}  // namespace engine::ui

class ORBAGameCenterListItem : public engine::Component {
  SKID_COMPONENT(ORBAGameCenterListItem)

 public:
  static constexpr size_t kMaxIconBytes = 1u << 20;  // an icon answer above this is refused
  static constexpr int kMaxIconSide = 1024;          // pixels; bigger pictures are refused undecoded

  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> description;
  engine::Ref<engine::ui::Button> btnAction;
  std::string store_url;
  std::string package;

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;

  void Show(const std::string& imgurl, const std::string& strTitle, const std::string& desc,
            const std::string& strStoreurl, const std::string& strPackage);
  void OnClickBtn();

  // What tests read: the icon download's end ("" while pending, "ok", or the error logged).
  std::string iconOutcome;
  bool iconLoaded = false;
  float iconTimeoutSeconds = 10.0f;
  // Runs the icon download: the list's screen, whose object stays active while the rows are
  // hidden with the screen (a hidden object runs no routines). Without one, the row itself.
  engine::Ref<engine::Component> routineHost;

 private:
  static engine::Routine LoadIcon(engine::Ref<ORBAGameCenterListItem> self, std::string url);
};
