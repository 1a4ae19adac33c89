// UI built from prefab JSON: fields reach the components, references resolve, clips play.
#include <nlohmann/json.hpp>

#include "UITestSupport.hpp"

#include "engine/core/Prefab.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UIComponents.hpp"

using namespace engine;
using namespace engine::ui;
using nlohmann::json;

namespace {

// Two kinds of path occur here. References such as fillRect, group and content start below the
// root, so they begin with ContinuePanel and not Canvas. Curve paths start at the object that
// holds the Animation, so Ring alone is enough. A key is the time in seconds followed by the
// value: one number for fillAmount and alpha, three for localScale.
const char* kPanel = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas", "sortOrder": 3},
                 {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
  "children": [
    {"name": "ContinuePanel", "transform": {"position": [9999, 9999, 9999]},
     "components": [{"type": "RectTransform", "stretch": true},
                    {"type": "Image", "sprite": "UI/RoundedPanel", "imageType": "sliced", "color": [0.05, 0.06, 0.1, 0.85]},
                    {"type": "Animation", "clip": "CountDownAnimation", "playAutomatically": false,
                     "clips": [{"name": "CountDownAnimation", "wrap": "once",
                                "curves": [{"path": "Ring", "property": "fillAmount", "keys": [[0, 1], [4, 0]]},
                                           {"path": "Ring", "property": "localScale", "keys": [[0, 1, 1, 1], [0.5, 1.2, 1.2, 1], [1, 1, 1, 1]]}]},
                               {"name": "Blink", "wrap": "loop",
                                "curves": [{"path": "Title", "property": "alpha", "keys": [[0, 1], [0.5, 0.2], [1, 1]]}]}]}],
     "children": [
       {"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                       {"type": "Image", "sprite": "UI/Ring", "imageType": "filled", "fillMethod": "radial360",
                                        "fillOrigin": 2, "fillClockwise": false, "fillAmount": 1}]},
       {"name": "Title", "components": [{"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [800, 120]},
                                        {"type": "Text", "text": "继续? Continue", "fontSize": 72, "alignment": "MiddleCenter",
                                         "bold": true, "color": [0, 1, 1, 1]}]},
       {"name": "Age", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [800, 60]},
                                      {"type": "Slider", "minValue": 6, "maxValue": 90, "wholeNumbers": true, "value": 20.4,
                                       "fillRect": "ContinuePanel/Age/Fill"}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "Tabs", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup", "allowSwitchOff": false}],
        "children": [
          {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                       {"type": "Toggle", "isOn": true, "group": "ContinuePanel/Tabs"}]},
          {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                       {"type": "Toggle", "group": "ContinuePanel/Tabs", "interactable": false}]}]},
       {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Mask"},
                                       {"type": "ScrollRect", "content": "ContinuePanel/List/Content", "horizontal": false,
                                        "movementType": "clamped", "decelerationRate": 0.2}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [400, 900]}]}]},
       {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false},
                                        {"type": "Button", "interactable": false, "pressedColor": [1, 0, 0, 1]}]}
     ]}
  ]
})";

}  // namespace

// Builds the whole panel once, checks the fields as loaded, then plays its clips. The order
// matters: toggling B and running the clips change the state that the earlier checks read.
TEST_F(UITest, PrefabFieldsReachTheUIComponents) {
  RegisterUIComponents();
  LogCapture logs;
  GameObject* root = BuildObject(json::parse(kPanel), nullptr, Engine::Get().ActiveScene(), "test");
  ASSERT_NE(root, nullptr);
  // A field that could not be used would leave a message here. The streamed text is evaluated only
  // on failure, so front() is not called on an empty list when the check passes.
  EXPECT_TRUE(logs.Lines().empty()) << logs.Lines().front().text;
  EXPECT_EQ(root->GetComponent<Canvas>()->sortOrder, 3);
  EXPECT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight, 1.0f);
  Transform* panel = root->transform()->Find("ContinuePanel");
  EXPECT_EQ(panel->localPosition(), Vector3(9999.0f));
  auto* bg = panel->gameObject()->GetComponent<ui::Image>();
  EXPECT_EQ(bg->type, ui::Image::Type::Sliced);
  ASSERT_TRUE(bg->sprite);
  // The prefab gives no border; these 32s come with the RoundedPanel sprite itself.
  EXPECT_EQ(bg->sprite->border, Vector4(32.0f));
  auto* ring = panel->Find("Ring")->gameObject()->GetComponent<ui::Image>();
  EXPECT_EQ(ring->type, ui::Image::Type::Filled);
  EXPECT_EQ(ring->fillMethod, ui::Image::FillMethod::Radial360);
  EXPECT_EQ(ring->fillOrigin, 2);
  EXPECT_FALSE(ring->fillClockwise);
  auto* title = panel->Find("Title")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(title->text, "继续? Continue");
  EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(title->bold);
  auto* age = panel->Find("Age")->gameObject()->GetComponent<Slider>();
  // 20.4 lies within 6 to 90 and becomes 20 because of wholeNumbers.
  EXPECT_EQ(age->value(), 20.0f);
  // The path names an object, but the reference holds that object's RectTransform. Fill is a child
  // of the slider's own object, so the path can be resolved only once that child has been built.
  EXPECT_EQ(age->fillRect.Get(), panel->Find("Age/Fill")->gameObject()->GetComponent<RectTransform>());
  auto* a = panel->Find("Tabs/A")->gameObject()->GetComponent<Toggle>();
  auto* b = panel->Find("Tabs/B")->gameObject()->GetComponent<Toggle>();
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->interactable);
  ASSERT_NE(a->group(), nullptr);
  // Both toggles must end up with the very same group object, or switching one could not affect
  // the other.
  EXPECT_EQ(a->group(), b->group());
  // B is not interactable, yet code can still switch it on, and the group then switches A off.
  b->SetIsOn(true);
  EXPECT_FALSE(a->isOn());
  auto* list = panel->Find("List")->gameObject()->GetComponent<ScrollRect>();
  EXPECT_EQ(list->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(list->horizontal);
  EXPECT_EQ(list->content->gameObject()->name, "Content");
  auto* close = panel->Find("Close")->gameObject();
  EXPECT_FALSE(close->GetComponent<ui::Image>()->raycastTarget);
  EXPECT_FALSE(close->GetComponent<Button>()->interactable);

  // The countdown clip empties the ring over its length and pulses its scale once.
  auto* anim = panel->gameObject()->GetComponent<Animation>();
  EXPECT_FALSE(anim->isPlaying());  // not automatic
  ASSERT_TRUE(anim->Play("CountDownAnimation"));
  EXPECT_TRUE(anim->IsPlaying("CountDownAnimation"));
  // Frames advance by a sixtieth of a second. The fill runs from 1 to 0 in 4 s, so 0.25 s leaves
  // 0.9375. The scale is halfway from its key of 1 at 0 s to 1.2 at 0.5 s, which gives 1.1.
  Frames(15);  // 0.25 s
  EXPECT_NEAR(ring->fillAmount, 1.0f - 0.25f / 4.0f, 1e-3f);
  EXPECT_NEAR(ring->transform()->localScale().x, 1.1f, 1e-3f);
  // 60 frames in total, the time of the last scale key. That curve is finished while the fill
  // still runs.
  Frames(45);  // 1 s
  EXPECT_NEAR(ring->transform()->localScale().x, 1.0f, 1e-3f);
  // 260 frames are about 4.33 s, past the last fill key at 4 s, so the clip that plays once has
  // stopped.
  Frames(200);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(ring->fillAmount, 0.0f);  // holds the last key

  // A looping clip wraps; Stop leaves the value where it was.
  anim->Play("Blink");
  // The clip is 1 s long, so 1.25 s wraps to 0.25 s, halfway from alpha 1 to 0.2, which is 0.6.
  Frames(75);  // 1.25 s: a quarter into the second loop
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(title->color.a, 1.0f - 0.8f * 0.5f, 1e-2f);
  anim->Stop();
  // Compared exactly: after Stop, ten more frames must not write alpha at all.
  const float a0 = title->color.a;
  Frames(10);
  EXPECT_EQ(title->color.a, a0);
  EXPECT_FALSE(anim->Play("NoSuchClip"));
}

// One bad field must spoil neither the object nor the fields beside it, so the object is still
// built and the problems show up in the log.
TEST_F(UITest, BadUIFieldsAreLoggedAndKeepTheirDefaults) {
  RegisterUIComponents();
  LogCapture logs;
  GameObject* root = BuildObject(json::parse(R"({"name": "C", "components": [
      {"type": "Image", "imageType": "wobbly", "fillAmount": "full"},
      {"type": "Text", "alignment": "Centre", "fontSize": 50},
      {"type": "Animation", "clips": [{"name": "X", "curves": [{"property": "spin", "keys": []},
                                                           {"property": "alpha", "keys": [[0, 1, 2]]}]}]}]})"),
                                 nullptr, Engine::Get().ActiveScene(), "bad");
  ASSERT_NE(root, nullptr);
  // A lower bound, so one mistake may be reported in more than one message.
  EXPECT_GE(logs.Lines().size(), 4u);
  // The size is read although the alignment in the same component is rejected.
  EXPECT_EQ(root->GetComponent<Text>()->fontSize, 50.0f);
  EXPECT_EQ(root->GetComponent<Text>()->alignment, TextAnchor::UpperLeft);
  ASSERT_EQ(root->GetComponent<Animation>()->clips.size(), 1u);
  // The clip survives its bad curves, and at least one curve entry must remain for this index to
  // be valid. That entry carries no keys.
  EXPECT_TRUE(root->GetComponent<Animation>()->clips[0].curves[0].keys.empty());
}
