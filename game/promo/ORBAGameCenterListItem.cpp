/*
 * Fills one row with an ad's texts, fetches its icon over the network and opens the store page on
 * a click. Show stores the data, resets the icon state and starts LoadIcon as a coroutine, which
 * ends by recording its result in iconOutcome. The row may be destroyed during the download, so
 * the coroutine works through a Ref that it tests again after the wait.
 */
#include "promo/ORBAGameCenterListItem.hpp"

#include "engine/core/Core.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {
// Gives an empty Ref when the entry names no object, so users of these parts test them before use.
template <class T>
Ref<T> ChildPart(GameObject* self, PrefabContext& context, const nlohmann::json& entry, const char* key) {
  GameObject* o = nullptr;
  if (!context.ReadObject(entry, key, o) || !o) return {};
  return o->GetComponent<T>();
}

// Switches the part's whole object, not just the component; a missing part is skipped.
void SetVisible(Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void ORBAGameCenterListItem::Load(const nlohmann::json& entry, PrefabContext& context) {
  icon = ChildPart<ui::Image>(gameObject(), context, entry, "icon");
  title = ChildPart<ui::Text>(gameObject(), context, entry, "title");
  description = ChildPart<ui::Text>(gameObject(), context, entry, "description");
  btnAction = ChildPart<ui::Button>(gameObject(), context, entry, "btnAction");
}

// Needs btnAction from Load, so Load has to run first.
void ORBAGameCenterListItem::Awake() {
  if (ui::Button* b = btnAction.Get()) b->onClick.AddListener([this] { OnClickBtn(); });
}

void ORBAGameCenterListItem::Show(const std::string& imgurl, const std::string& strTitle, const std::string& desc,
                                  const std::string& strStoreurl, const std::string& strPackage) {
  Debug::Log(gameObject()->name);
  if (ui::Text* t = title.Get()) t->text = strTitle;
  if (ui::Text* t = description.Get()) t->text = desc;
  store_url = strStoreurl;
  package = strPackage;
  SetVisible(icon.Get(), true);
  SetVisible(title.Get(), true);
  SetVisible(description.Get(), true);
  SetVisible(btnAction.Get(), true);
  // Cleared before the coroutine starts, because a refused address sets iconOutcome without any
  // wait and a later clear would wipe it.
  iconOutcome.clear();
  iconLoaded = false;
  Component* host = routineHost.Get();
  (host ? host : this)->StartCoroutine(LoadIcon(this, imgurl));
}

// Static, with self and url taken by value: the coroutine's frame keeps its own copies, so neither
// the row nor the caller's string has to outlive the download.
Routine ORBAGameCenterListItem::LoadIcon(Ref<ORBAGameCenterListItem> self, std::string url) {
  if (!self) co_return;
  const std::string rowName = self->gameObject()->name;
  // The list comes from outside: only web addresses are asked for, and the answer must be a
  // picture of sane size before it is decoded.
  if (!IsWebAddress(url)) {
    self->iconOutcome = "not an http or https address";
    Debug::LogError(rowName + ": icon \"" + RedactUrl(url) + "\" refused: " + self->iconOutcome);
    co_return;
  }
  HttpOptions options;
  // The limit is 1u << 20, or 1,048,576 bytes.
  options.maxBytes = kMaxIconBytes;
  options.timeoutSeconds = self->iconTimeoutSeconds;
  HttpRequest req = Http::GetImage(url, options);
  co_await req;
  if (!self) co_return;  // the row went while the icon was on its way
  std::string why;
  Image picture;
  // Decoding is tried only on a good answer. Either failure leaves its reason in why, and the
  // template's picture stays in place.
  if (!req.Ok())
    why = req.Error();
  else if (!Image::Decode(req.Body(), picture, kMaxIconSide, &why))
    why = "not a usable picture: " + why;
  if (!why.empty()) {
    self->iconOutcome = why;
    Debug::LogError(rowName + ": icon " + RedactUrl(url) + ": " + why);
    co_return;
  }
  ui::Image* target = self->icon.Get();
  if (!target) co_return;
  // A sprite of its own for this row, so the template's sprite object is not altered.
  auto sprite = std::make_shared<ui::Sprite>();
  sprite->name = "icon:" + RedactUrl(url);
  sprite->width = picture.width;
  sprite->height = picture.height;
  sprite->texture = Texture::FromImage(picture, {}, sprite->name);
  target->sprite = sprite;
  target->color = Color(1.0f, 1.0f, 1.0f, 1.0f);  // the template tints its placeholder picture
  target->gameObject()->SetActive(true);
  // Set last, when the picture is already on the row, so "ok" means it has been handed over.
  self->iconOutcome = "ok";
  self->iconLoaded = true;
}

// Reads store_url at the time of the click, so the page opened is the one from the latest Show.
void ORBAGameCenterListItem::OnClickBtn() {
  // A listed address could be javascript:, file: or an intent: only web pages are opened.
  if (!IsWebAddress(store_url)) {
    Debug::LogWarning(gameObject()->name + ": store address \"" + store_url + "\" refused: not http or https");
    return;
  }
  DeviceServices::Get().OpenURL(store_url);
}
