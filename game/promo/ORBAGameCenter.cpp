/*
 * Turns a JSON text into ad records and shows them as rows of a scrolling list. Start lays out
 * empty rows through NewRow, parses the text with ParseList and passes each ad of the first group
 * to AddItem, which fills the empty rows in order and then adds rows below them. The items vector
 * and itemCount tie the two steps together: an ad goes to the row whose index equals the number of
 * ads handled so far. Open either shows the existing screen or creates it and leaves the showing
 * to Start.
 */
#include "promo/ORBAGameCenter.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "engine/core/BoundedJson.hpp"
#include "engine/core/Core.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "promo/ORBAGameCenterListItem.hpp"

using namespace engine;
using nlohmann::json;

namespace {

constexpr JsonLimits kListLimits{256u << 10, 16};  // a list of games is a few kilobytes

// The result is always false, so a reader can record the reason and fail in one return statement.
// A null why is allowed and drops the reason.
bool Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Field by field, like the records' reader: a missing field stays empty, one of the wrong type
// refuses the whole list.
bool ReadString(const json& o, const char* key, std::string& out, std::string* why) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) return Refuse(why, std::string("\"") + key + "\" is not a string");
  out = it->get<std::string>();
  return true;
}

// A missing or null key leaves out as it was. Strings ahead of a bad element have already been
// appended when this fails, so the caller must discard the record, as ParseList does.
bool ReadStrings(const json& o, const char* key, std::vector<std::string>& out, std::string* why) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_array()) return Refuse(why, std::string("\"") + key + "\" is not an array");
  for (const json& e : *it) {
    if (!e.is_string()) return Refuse(why, std::string("\"") + key + "\" holds a non-string");
    out.push_back(e.get<std::string>());
  }
  return true;
}

// Calls each on the array's elements in order and stops at the first one that returns false. In
// that case why is not written here: the callback must have set it. A missing or null key succeeds
// without a call, so {} parses as an empty list.
bool ReadObjects(const json& o, const char* key, std::string* why, const std::function<bool(const json&)>& each) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_array()) return Refuse(why, std::string("\"") + key + "\" is not an array");
  for (const json& e : *it) {
    if (!e.is_object()) return Refuse(why, std::string("\"") + key + "\" holds a non-object");
    if (!each(e)) return false;
  }
  return true;
}

}  // namespace

// The records are gathered in a local list and moved to out only at the end, so a refused text
// leaves out unchanged. For example {"data":[{"ads":[{"label":"A"}]}]} gives one group with one ad
// whose other fields are empty, while "rank":3 in that ad refuses the whole text, because rank
// must be a string.
bool ORBAGameCenter::ParseList(const std::string& text, JsonData& out, std::string* why) {
  json doc;
  if (!ParseBoundedJson(text, doc, why, kListLimits)) return false;
  if (!doc.is_object()) return Refuse(why, "not an object");
  JsonData list;
  const bool ok = ReadObjects(doc, "data", why, [&](const json& d) {
    innerData inner;
    if (!ReadString(d, "position", inner.position, why)) return false;
    const bool adsOk = ReadObjects(d, "ads", why, [&](const json& a) {
      _ads ad;
      // The && chain stops at the first bad field, so why names that field and no later one
      // overwrites it.
      const bool fields = ReadString(a, "label", ad.label, why) && ReadString(a, "icon", ad.icon, why) &&
                          ReadString(a, "app", ad.app, why) && ReadString(a, "cta", ad.cta, why) &&
                          ReadString(a, "desc", ad.desc, why) && ReadString(a, "bigpic", ad.bigpic, why) &&
                          ReadString(a, "video", ad.video, why) && ReadString(a, "clickUrl", ad.clickUrl, why) &&
                          ReadString(a, "rank", ad.rank, why) && ReadString(a, "size", ad.size, why) &&
                          ReadStrings(a, "clickTracking", ad.clickTracking, why) &&
                          ReadStrings(a, "impressionTracking", ad.impressionTracking, why);
      if (fields) inner.ads.push_back(std::move(ad));
      return fields;
    });
    if (adsOk) list.data.push_back(std::move(inner));
    return adsOk;
  });
  if (!ok) return false;
  out = std::move(list);
  return true;
}

void ORBAGameCenter::Load(const nlohmann::json& entry, PrefabContext& context) {
  std::string path;
  if (context.Read(entry, "itemInstance", path)) itemInstance = Resources::Load<Prefab>(path);
  if (context.Read(entry, "testCase", path)) testCase = Resources::Load<TextAsset>(path);
  GameObject* o = nullptr;
  // The null test is needed here because the object is dereferenced for its RectTransform; the two
  // fields below store the object itself.
  if (context.ReadObject(entry, "scoreViewContent", o) && o) scoreViewContent = o->GetComponent<ui::RectTransform>();
  if (context.ReadObject(entry, "scoreViewPlaceholder", o)) scoreViewPlaceholder = o;
  if (context.ReadObject(entry, "canvas", o)) canvas = o;
  context.Read(entry, "bk0", bk0);
  context.Read(entry, "bk1", bk1);
  context.Read(entry, "minItemCount", minItemCount);
}

// The order matters: the empty rows must stand before the first AddItem, which looks them up by
// index, and openOnStart is read last so that the screen opens after ShowNow(false) and with its
// rows filled.
void ORBAGameCenter::Start() {
  ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
  ShowNow(false);
  AddPlaceHoldItem();
  JsonData list;
  if (!testCase) {
    listError = "no list text";
  } else if (!ParseList(testCase->text(), list, &listError)) {
    // Once: the list is read only here.
    Debug::LogError("ORBAGameCenter: list " + testCase->path() + " not read: " + listError);
  } else if (!list.data.empty()) {
    // Ads of later groups are ignored. The emptiness test before this protects data[0], since a
    // text without groups is still a valid list.
    for (const _ads& ad : list.data[0].ads) AddItem(ad.icon, ad.label, ad.desc, ad.clickUrl, ad.app);
  }
  // Set after the rows are in, because AddItem may have changed the content's height.
  if (GameObject* view = PartObject("SetActive/Scroll View"))
    if (auto* scroll = view->GetComponent<ui::ScrollRect>()) scroll->SetVerticalNormalizedPosition(1.0f);
  if (openOnStart) OnSetORBAGameCenterActive(true);
}

// Returns null, with an error logged, when the prefab or its component cannot be had. Without a
// RunScreens object the screen is made with no parent.
ORBAGameCenter* ORBAGameCenter::Open() {
  if (ORBAGameCenter* gc = Instance()) {
    gc->OnSetORBAGameCenterActive(true);
    return gc;
  }
  GameObject* screens = GameObject::Find("RunScreens");
  GameObject* obj = Instantiate(Resources::Load<Prefab>("Prefab/UI/ORBAGameCenter"), screens ? screens->transform() : nullptr);
  ORBAGameCenter* gc = obj ? obj->GetComponent<ORBAGameCenter>() : nullptr;
  if (!gc) {
    Debug::LogError("ORBAGameCenter: Prefab/UI/ORBAGameCenter could not be made");
    return nullptr;
  }
  // The new screen is not opened directly, because its Start calls ShowNow(false) and would undo
  // that; Start reads this flag once the rows are built.
  gc->openOnStart = true;
  return gc;
}

// Makes row index at height y and appends it to items. When the template, the content or the new
// object is missing it returns null and appends nothing.
ORBAGameCenterListItem* ORBAGameCenter::NewRow(int index, float y) {
  ui::RectTransform* content = scoreViewContent.Get();
  if (!itemInstance || !content) return nullptr;
  GameObject* row = Instantiate(itemInstance, content->transform());
  if (!row) return nullptr;
  if (auto* rt = row->GetComponent<ui::RectTransform>()) rt->anchoredPosition = Vector2(0.0f, y);
  row->transform()->SetLocalScale(Vector3(1.0f));
  row->transform()->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  if (Transform* bg = row->transform()->Find("Background"))
    if (auto* img = bg->gameObject()->GetComponent<ui::Image>()) img->SetSprite(index % 2 == 1 ? bk1 : bk0);
  row->name = "item" + std::to_string(index);
  auto* item = row->GetComponent<ORBAGameCenterListItem>();
  // The host has to be set before Show is called on the row, because Show starts the icon download
  // on it.
  if (item) item->routineHost = this;
  // Appended even when the row has no item component, so that a null entry holds the place and
  // later rows keep their index.
  items.push_back(item);
  return item;
}

// With the default of 6 rows and a placeholder at y 0, the content becomes 6 * 405 + 75 = 2505
// high and the rows stand at -405, -810 and so on down to -2430.
void ORBAGameCenter::AddPlaceHoldItem() {
  const float a = scoreViewPlaceholder ? scoreViewPlaceholder->transform()->localPosition().y : 0.0f;
  if (ui::RectTransform* content = scoreViewContent.Get())
    content->SetSizeWithCurrentAnchors(false, minItemCount * kRowHeight + kMargin);
  for (int i = 0; i < minItemCount; ++i) NewRow(i, a - kRowHeight - kRowHeight * i);
}

// With 6 empty rows, ads 0 to 5 reuse them. The seventh has index 6, so the content grows to 7 *
// 405 + 75 = 2910 and the new row stands 405 + 6 * 405 = 2835 below the placeholder.
void ORBAGameCenter::AddItem(const std::string& imgurl, const std::string& strTitle, const std::string& desc,
                             const std::string& strStoreurl, const std::string& strPackage) {
  const int index = itemCount;
  ORBAGameCenterListItem* item = nullptr;
  if (index + 1 <= minItemCount) {
    // There can be fewer rows than minItemCount when NewRow failed, hence the size test.
    if (index < static_cast<int>(items.size())) item = items[index].Get();
  } else {
    if (ui::RectTransform* content = scoreViewContent.Get())
      content->SetSizeWithCurrentAnchors(false, (index + 1) * kRowHeight + kMargin);
    // Below the rows before it, in their rhythm (not above the list, where it could not be seen).
    const float a = scoreViewPlaceholder ? scoreViewPlaceholder->transform()->localPosition().y : 0.0f;
    item = NewRow(index, a - kRowHeight - kRowHeight * index);
  }
  if (item) item->Show(imgurl, strTitle, desc, strStoreurl, strPackage);
  // Counted even when no row was found, so that ad is skipped and the next one still gets its own
  // index.
  ++itemCount;
}

void ORBAGameCenter::OnSetORBAGameCenterActive(bool active) {
  if (active)
    FoldShow();
  else
    FoldClose();
}

// Wired to the close button in Start. Without an AudioManager the screen closes with no sound.
void ORBAGameCenter::OnCloseBtnClick() {
  if (auto* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  OnSetORBAGameCenterActive(false);
}
