#pragma once
// The list of our other games: a screen of its own with a scrolling list, read from a text asset
// (the publisher's advertising format) at the screen's first frame. Six empty rows stand from the
// start; a longer list adds rows below them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Resources.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

class ORBAGameCenterListItem;

class ORBAGameCenter : public Screen<ORBAGameCenter> {
  SKID_COMPONENT(ORBAGameCenter)

 public:
  static constexpr float kRowHeight = 405.0f;
  static constexpr float kMargin = 75.0f;

  // The list records, by the format's field names (only the first "data" element is used).
  struct _ads {
    std::string label, icon, app, cta, desc, bigpic, video, clickUrl, rank, size;
    std::vector<std::string> clickTracking, impressionTracking;
  };
  struct innerData {
    std::vector<_ads> ads;
    std::string position;
  };
  struct JsonData {
    std::vector<innerData> data;
  };
  // Reads the list text; false (with the reason) when it is not a list of this format.
  static bool ParseList(const std::string& text, JsonData& out, std::string* why);

  std::shared_ptr<const engine::Prefab> itemInstance;  // the row template
  engine::Ref<engine::ui::RectTransform> scoreViewContent;
  engine::Ref<engine::GameObject> scoreViewPlaceholder;
  engine::Ref<engine::GameObject> canvas;
  std::string bk0, bk1;  // row background pictures, even and odd rows
  std::shared_ptr<const engine::TextAsset> testCase;
  int minItemCount = 6;
  int itemCount = 0;
  std::vector<engine::Ref<ORBAGameCenterListItem>> items;

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Start() override;

  void AddPlaceHoldItem();
  void AddItem(const std::string& imgurl, const std::string& strTitle, const std::string& desc,
               const std::string& strStoreurl, const std::string& strPackage);

  // Opens the list's screen: made on first use below the screens' canvas (so its first frame, and
  // with it the list and the icon downloads, come when a player asks, not at every start).
  static ORBAGameCenter* Open();
  void OnSetORBAGameCenterActive(bool active);
  void OnCloseBtnClick();

  bool openOnStart = false;  // shown once the first frame has built the list
  std::string listError;  // why the list text was refused, "" when it was read

 private:
  ORBAGameCenterListItem* NewRow(int index, float y);
};
