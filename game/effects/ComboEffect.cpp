/*
 * Shows a combo count from 0 to 999 as digit images on an object that destroys itself shortly
 * after starting. Load turns sprite names into sprites, Awake looks up the four holder children,
 * and ShowNumMethod picks one holder and fills its images. It must run after Awake, since null
 * holders are skipped and nothing would change.
 */
#include "effects/ComboEffect.hpp"

#include "engine/ui/Image.hpp"
#include "ui/GameSprites.hpp"

using namespace engine;

void ComboEffect::Load(const nlohmann::json& entry, PrefabContext& context) {
  std::vector<std::string> names;
  if (context.Read(entry, "numArray", names)) {
    numArray.clear();
    for (const auto& n : names) numArray.push_back(GameSprites::Get(n));
    if (numArray.size() != 10) context.Error("numArray needs ten digit sprites, has " + std::to_string(numArray.size()));
  }
  std::string n;
  if (context.Read(entry, "oneLeft", n)) oneLeft = GameSprites::Get(n);
  if (context.Read(entry, "oneRight", n)) oneRight = GameSprites::Get(n);
}

void ComboEffect::Awake() {
  auto find = [this](const char* name) -> GameObject* {
    Transform* t = transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  };
  oneNum = find("OneNum");
  twoNum = find("TwoNum");
  ThreeNum = find("ThreeNum");
  ThreeNumWithOneInMiddle = find("ThreeNumWithOneInMiddle");
}

void ComboEffect::Start() {
  // Shrinks from double size for 0.3 s, then rests until the object goes at 0.7 s.
  Tween::ScaleFrom(gameObject(), Tween::Args("scale", Vector3(2.0f), "time", 0.3f));
  Destroy(gameObject(), 0.7f);
}

ComboEffect::SpritePtr ComboEffect::Digit(int d) const {
  return d >= 0 && d < static_cast<int>(numArray.size()) ? numArray[static_cast<size_t>(d)] : nullptr;
}

void ComboEffect::SetImage(GameObject* holder, int child, const SpritePtr& sprite) {
  if (!holder || child >= holder->transform()->childCount()) return;
  if (auto* img = holder->transform()->GetChild(child)->gameObject()->GetComponent<ui::Image>()) img->sprite = sprite;
}

void ComboEffect::ShowNumMethod(int num) {
  if (num >= 1000) {
    Debug::Log("错误！！！数值超出1000了");
    return;
  }
  if (num < 0) return;
  GameObject* holders[4] = {oneNum.Get(), twoNum.Get(), ThreeNum.Get(), ThreeNumWithOneInMiddle.Get()};
  auto use = [&](GameObject* used) {
    // Only switches the others off, so the chosen holder must already be active.
    for (GameObject* h : holders)
      if (h && h != used) h->SetActive(false);
  };
  // A one in first place uses oneRight and in last place oneLeft; without that sprite the ordinary
  // digit serves.
  auto first = [&](int d) { return d == 1 && oneRight ? oneRight : Digit(d); };
  auto last = [&](int d) { return d == 1 && oneLeft ? oneLeft : Digit(d); };
  if (num < 10) {
    use(holders[0]);
    SetImage(holders[0], 0, Digit(num));
  } else if (num < 100) {
    use(holders[1]);
    SetImage(holders[1], 0, first(num / 10));
    SetImage(holders[1], 1, last(num % 10));
  } else {
    Debug::Log("传过来的combo值:" + std::to_string(num));
    const int a = num / 100, b = num / 10 % 10, c = num % 10;
    // Any hundreds digit counts: 215 splits into 2, 1, 5 and comes here, while 407 takes the other
    // branch.
    if (b == 1) {
      use(holders[3]);
      SetImage(holders[3], 0, first(a));
      // Child 1 is left untouched, so the middle one has to come from the holder itself.
      SetImage(holders[3], 2, last(c));
    } else {
      Debug::Log("进入到110到119的以外的方法");
      use(holders[2]);
      SetImage(holders[2], 0, first(a));
      SetImage(holders[2], 1, Digit(b));
      SetImage(holders[2], 2, last(c));
    }
  }
}
