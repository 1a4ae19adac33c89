// The screen base, through the smallest complete screen of docs/screens.md (its prefab is read
// from the page itself, so the page cannot drift from what works), and the component
// registration every screen relies on.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "GameComponents.hpp"
#include "ScreensWorld.hpp"
#include "ui/Screen.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

// The class of docs/screens.md, as written there.
class HelloPanel : public Screen<HelloPanel> {
  SKID_COMPONENT(HelloPanel)
 public:
  void Start() override;
  void OnSetHelloPanelActive(bool active);
  void OnOkBtnClick();

  int okClicks = 0;  // what the tests read
};

void HelloPanel::Start() {
  ListenButton("SetActive/OkButton", [this] { OnOkBtnClick(); });
  ShowNow(false);  // hidden until another screen opens it
}

void HelloPanel::OnSetHelloPanelActive(bool active) {
  if (active)
    FoldShow();
  else
    FoldClose();
}

void HelloPanel::OnOkBtnClick() {
  ++okClicks;
  OnSetHelloPanelActive(false);
}

// The first ```json block after `marker` in docs/screens.md.
nlohmann::json DocBlock(const std::string& marker) {
  std::ifstream in(std::string(SKID_DOCS_DIR) + "/screens.md");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string page = ss.str();
  const size_t at = page.find(marker);
  if (at == std::string::npos) return nullptr;
  const size_t open = page.find("```json\n", at);
  const size_t close = page.find("\n```", open + 8);
  if (open == std::string::npos || close == std::string::npos) return nullptr;
  return nlohmann::json::parse(page.substr(open + 8, close - open - 8), nullptr, false);
}

class ScreenTest : public ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    auto& r = ComponentRegistry::Get();
    if (r.BeginGroup("test/hello")) r.Register<HelloPanel>();
  }
  // The doc's panel on the scene's screen canvas, after its first frame.
  HelloPanel* AddHelloPanel() {
    const nlohmann::json prefab = DocBlock("<!-- screens.md:prefab -->");
    EXPECT_TRUE(prefab.is_object()) << "no readable prefab block in docs/screens.md";
    if (!prefab.is_object()) return nullptr;
    Transform* canvas = StartPanel::Instance()->transform()->parent();
    GameObject* o = BuildObject(prefab, canvas, Engine::Get().ActiveScene(), "docs/screens.md");
    Frame();
    return o ? o->GetComponent<HelloPanel>() : nullptr;
  }
};

TEST_F(ScreenTest, TheDocsPanelOpensAndItsButtonClosesIt) {
  LogCapture log;
  HelloPanel* hello = AddHelloPanel();
  ASSERT_TRUE(hello);
  EXPECT_EQ(HelloPanel::Instance(), hello);
  EXPECT_FALSE(hello->IsContentActive());
  EXPECT_EQ(hello->transform()->localPosition(), Vector3(9999.0f));

  hello->OnSetHelloPanelActive(true);
  Play(0.4);
  EXPECT_TRUE(hello->IsContentActive());
  EXPECT_EQ(hello->transform()->localPosition(), Vector3(0.0f));
  EXPECT_FLOAT_EQ(hello->transform()->localScale().y, 1.0f);

  Tap(hello->PartObject("SetActive/OkButton"));
  EXPECT_EQ(hello->okClicks, 1);
  Play(0.4);
  EXPECT_FALSE(hello->IsContentActive());
  EXPECT_EQ(hello->transform()->localPosition(), Vector3(9999.0f));
  EXPECT_FALSE(log.Contains("HelloPanel: no")) << "the doc's prefab lacks a path its code uses";

  // A tap where the parked panel was reaches nothing of it.
  Tap(StartPanel::Instance()->PartObject("SetActive/BottomButton"));
  EXPECT_EQ(hello->okClicks, 1);
}

TEST_F(ScreenTest, InstanceIsEmptyOnceTheScreenIsDestroyed) {
  HelloPanel* hello = AddHelloPanel();
  ASSERT_TRUE(hello);
  DestroyImmediate(hello->gameObject());
  EXPECT_EQ(HelloPanel::Instance(), nullptr);
}

TEST_F(ScreenTest, AMissingPartIsLoggedWithScreenPathAndType) {
  HelloPanel* hello = AddHelloPanel();
  ASSERT_TRUE(hello);
  LogCapture log;
  EXPECT_EQ(hello->Part<ui::Text>("SetActive/Title"), nullptr);
  EXPECT_TRUE(log.Contains("HelloPanel: no object at \"SetActive/Title\" below HelloPanel")) << log.Lines().size();
  EXPECT_EQ(hello->Part<ui::Text>("SetActive/OkButton"), nullptr);  // there, but no text on it
  EXPECT_TRUE(log.Contains("HelloPanel: no Text at \"SetActive/OkButton\""));
  EXPECT_EQ(hello->ListenButton("SetActive/Backdrop", [] {}), nullptr);
  EXPECT_TRUE(log.Contains("HelloPanel: no Button at \"SetActive/Backdrop\""));
}

// Every component type a shipped prefab or scene names is registered, and none twice.
TEST_F(ScreenTest, EveryTypeTheAssetsNameIsRegisteredOnce) {
  const auto& r = ComponentRegistry::Get();
  EXPECT_TRUE(r.Conflicts().empty()) << r.Conflicts().front();
  std::set<std::string> missing;
  int files = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.contains("components") && j["components"].is_array())
        for (const auto& c : j["components"])
          if (c.contains("type") && c["type"].is_string() && !r.Has(c["type"])) missing.insert(c["type"]);
      for (const auto& [k, v] : j.items()) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  for (const auto& e : std::filesystem::recursive_directory_iterator(cartest::AssetRoot())) {
    const std::string p = e.path().string();
    if (p.size() < 12 || (p.find(".prefab.json") == std::string::npos && p.find(".scene.json") == std::string::npos))
      continue;
    std::ifstream in(p);
    walk(nlohmann::json::parse(in, nullptr, false));
    ++files;
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(missing.empty()) << *missing.begin() << " is used by a prefab but registered nowhere";
  for (const char* t : {"CheckPointPanel", "CheckPointItem", "PointerClickListener", "TrackEffect", "QiDianEffect"})
    EXPECT_TRUE(r.Has(t)) << t;
}

class Twin : public Component {
  SKID_COMPONENT(Twin)
};

TEST(ComponentRegistryTest, ANameRegisteredTwiceIsAConflictAndTheFirstStays) {
  ComponentRegistry r;
  LogCapture log;
  EXPECT_TRUE(r.BeginGroup("a"));
  EXPECT_FALSE(r.BeginGroup("a"));  // a folder's registration may be called again
  r.Register<Twin>();
  EXPECT_TRUE(r.Conflicts().empty());
  bool secondUsed = false;
  r.Register("Twin", [&] {
    secondUsed = true;
    return std::make_unique<Twin>();
  });
  ASSERT_EQ(r.Conflicts().size(), 1u);
  EXPECT_EQ(r.Conflicts()[0], "Twin registered twice");
  EXPECT_TRUE(log.Contains("component type Twin registered twice"));
  auto c = r.Create("Twin");
  ASSERT_TRUE(c);
  EXPECT_STREQ(c->TypeName(), "Twin");
  EXPECT_FALSE(secondUsed);
}

}  // namespace

namespace {

// Every type a prefab may name is described for the people writing prefabs: the engine's in
// docs/prefab-components.md, the game's in docs/components.md.
TEST_F(ScreenTest, EveryRegisteredTypeIsDocumented) {
  std::string docs;
  for (const char* page : {"/prefab-components.md", "/components.md"}) {
    std::ifstream in(std::string(SKID_DOCS_DIR) + page);
    std::stringstream ss;
    ss << in.rdbuf();
    docs += ss.str();
  }
  ASSERT_FALSE(docs.empty());
  for (const std::string& name : ComponentRegistry::Get().Names()) {
    if (name == "HelloPanel") continue;  // this file's own example
    EXPECT_NE(docs.find("`" + name + "`"), std::string::npos) << name << " is in neither docs page";
  }
}

}  // namespace
