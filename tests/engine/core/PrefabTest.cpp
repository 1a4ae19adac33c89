/*
 * Writes small prefab, scene and text files into a temporary directory, loads them through
 * Resources and checks the objects that come out. The fixture points the global asset root at that
 * directory for the length of a test and puts it back afterwards. Probe is the witness component:
 * Load fills its fields from the JSON entry and Awake notes whether the reference was there by
 * then. Faulty input is judged twice, by the captured log and by what was still built.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.hpp"
#include "engine/core/BoundedJson.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Probe : public Component {
  SKID_COMPONENT(Probe)
 public:
  void Load(const nlohmann::json& e, PrefabContext& ctx) override {
    // A value of the wrong type leaves the field at its default and the reads after it still
    // happen: in Bad3 "speed": "fast" keeps 1.0 while label becomes "ok".
    ctx.Read(e, "speed", speed);
    ctx.Read(e, "label", label);
    ctx.Read(e, "offset", offset);
    // The path may name an object that comes later in the file, so the tests expect the pointer to
    // be set by Awake and not earlier.
    ctx.ReadObject(e, "target", target);
  }
  // Keeps what was true at that moment; reading target after Instantiate could not tell a
  // reference set before Awake from one set after it.
  void Awake() override { awakeSawTarget = target != nullptr; }
  float speed = 1.0f;
  std::string label = "none";
  Vector3 offset{0.0f};
  GameObject* target = nullptr;
  bool awakeSawTarget = false;
};

class PrefabTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SetUp runs again for each test while the registry is shared through Get(), so the group's
    // answer decides whether Probe is registered.
    if (ComponentRegistry::Get().BeginGroup("test/prefab")) ComponentRegistry::Get().Register<Probe>();
    // The process id keeps test programs that run side by side out of each other's files.
    root = fs::temp_directory_path() / ("skid_prefab_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; removing a path that does not
    // exist is not an error.
    fs::remove_all(root);
    // An output stream does not create folders, so they must exist before Write. Tests that use
    // Scenes or Configure make those themselves.
    fs::create_directories(root / "Prefab" / "Track3");
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(root);
    // The root is global, so it must not go on naming the deleted directory once the test is over.
    Resources::SetRoot("assets");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Load. A missing folder makes the write fail silently.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  fs::path root;
};

TEST_F(PrefabTest, BuildsTreeWithFieldsReferencesAndNesting) {
  // Curve names this prefab as one of its children, so the file has to be there before Curve is
  // built.
  Write("Prefab/Track3/Sign.prefab.json", R"({"name": "Sign", "children": [{"name": "Centre"}]})");
  Write("Prefab/Track3/Curve.prefab.json", R"({
    "name": "Curve", "tag": "Track",
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
    "components": [{"type": "Probe", "speed": 2.5, "label": "turn", "offset": [0, 1, 0], "target": "Body/Anchor"}],
    "children": [
      {"name": "Exit", "transform": {"position": [0, 0, 4]}},
      {"name": "Body", "active": false, "children": [{"name": "Anchor"}]},
      {"prefab": "Prefab/Track3/Sign", "name": "Sign01", "transform": {"position": [0, 1, 0]}}
    ]})");
  auto prefab = Resources::Load<Prefab>("Prefab/Track3/Curve");
  ASSERT_TRUE(prefab);
  GameObject* a = Instantiate(prefab);
  GameObject* b = Instantiate(prefab);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);  // every call makes a new object
  EXPECT_EQ(a->tag, "Track");
  auto* p = a->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "turn");
  // The expected object is looked up inside a, so a reference into b's tree would fail here.
  EXPECT_EQ(p->target, a->transform()->Find("Body/Anchor")->gameObject());
  EXPECT_TRUE(p->awakeSawTarget);  // fields are read before Awake
  EXPECT_FALSE(a->transform()->Find("Body")->gameObject()->activeSelf());
  Transform* exit = a->transform()->GetChild(0);
  // The turn of 90 degrees about y takes local +z to +x, so the child's offset of 4 gives x = 1 +
  // 4 = 5.
  EXPECT_NEAR(exit->position().x, 5.0f, 1e-4f);  // 4 ahead of a piece that faces +x
  // The name in the child entry replaces the nested prefab's own name "Sign", while that prefab's
  // child Centre is kept.
  Transform* sign = a->transform()->Find("Sign01");
  ASSERT_NE(sign, nullptr);
  EXPECT_NE(sign->Find("Centre"), nullptr);
}

TEST_F(PrefabTest, MissingAssetAnswersEmptyAndCreatesNothing) {
  size_t before = Engine::Get().LiveObjects();
  EXPECT_FALSE(Resources::Load<Prefab>("Prefab/Nope"));
  EXPECT_EQ(Instantiate(Resources::Load<Prefab>("Prefab/Nope")), nullptr);
  EXPECT_EQ(Engine::Get().LiveObjects(), before);
}

TEST_F(PrefabTest, BrokenFilesLogAndSkipWithoutCrashing) {
  struct Case {
    const char* file;
    const char* text;
    const char* logNeedle;
    // False only for text that does not parse; a fault in one component, child or reference costs
    // that part and the root object is still made.
    bool builds;
  } cases[] = {
      {"Prefab/Bad1", R"({"name": "X", "components": [)", "not a valid prefab", false},
      {"Prefab/Bad2", R"({"name": "X", "components": [{"type": "NoSuchThing"}, {"type": "Probe", "speed": 3}]})",
       "unknown component type \"NoSuchThing\"", true},
      {"Prefab/Bad3", R"({"name": "X", "components": [{"type": "Probe", "speed": "fast", "label": "ok"}]})",
       "field \"speed\" must be a number", true},
      {"Prefab/Bad4", R"({"name": "X", "children": [5, {"name": "Fine"}]})", "must be a JSON object", true},
      {"Prefab/Bad5", R"({"name": "X", "children": [{"prefab": "Prefab/Gone"}]})", "prefab \"Prefab/Gone\" not found", true},
      {"Prefab/Bad6", R"({"name": "X", "components": [{"type": "Probe", "target": "No/Such"}]})", "no object at path", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(std::string(c.file) + ".prefab.json", c.text);
    // A new capture for each row, so a needle cannot match a message of the row before.
    LogCapture log;
    GameObject* o = Instantiate(Resources::Load<Prefab>(c.file));
    EXPECT_EQ(o != nullptr, c.builds);
    EXPECT_TRUE(log.Contains(c.logNeedle)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    if (o) {
      EXPECT_TRUE(log.Contains(c.file));  // the line names the file
    }
  }
  // The good parts of a partly bad prefab are still there.
  GameObject* o = Instantiate(Resources::Load<Prefab>("Prefab/Bad3"));
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->GetComponent<Probe>()->speed, 1.0f);
  EXPECT_EQ(o->GetComponent<Probe>()->label, "ok");
}

TEST_F(PrefabTest, SceneFileReferencesRootObjectsByName) {
  fs::create_directories(root / "Scenes");
  Write("Scenes/Game.scene.json", R"({"objects": [
    {"name": "Car", "components": [{"type": "Probe", "target": "Track/StartTrack"}]},
    {"name": "Track", "children": [{"name": "StartTrack"}]}]})");
  Scene& s = Engine::Get().ActiveScene();
  ASSERT_TRUE(LoadSceneFile(s, "Game"));
  GameObject* car = GameObject::Find("Car");
  ASSERT_NE(car, nullptr);
  // Car comes first in the file but its target lies under the second root, so the reference cannot
  // be settled from Car's own tree. The first part of the path names a root object.
  EXPECT_EQ(car->GetComponent<Probe>()->target, GameObject::Find("StartTrack"));
}

TEST_F(PrefabTest, TextAssetsByPath) {
  fs::create_directories(root / "Configure");
  Write("Configure/TrackJson.json", "[1,2]");
  auto t = Resources::Load<TextAsset>("Configure/TrackJson");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "[1,2]");
  EXPECT_FALSE(Resources::Load<TextAsset>("Configure/Missing"));
}

TEST_F(PrefabTest, ObjectNestingIsBoundedAcrossFilesAndInside) {
  // 60 levels of children in one file: the build stops at the limit with one line, no crash.
  std::string deep = "{\"name\": \"L\"}";
  // Each turn wraps the previous text once: 60 turns give 61 objects, and with an object and an
  // array per turn the JSON itself is 60 * 2 + 1 = 121 levels deep.
  for (int i = 0; i < 60; ++i) deep = "{\"name\": \"L\", \"children\": [" + deep + "]}";
  nlohmann::json entry;
  // The limits passed here let those 121 levels through, so what stops the build below is the
  // object limit and not the parser.
  ASSERT_TRUE(ParseBoundedJson(deep, entry, nullptr, {1u << 20, 200}));
  LogCapture log;
  // Hides the fixture's path of the same name inside this test; Write still uses the member.
  GameObject* root = BuildObject(entry, nullptr, Engine::Get().ActiveScene(), "deep");
  ASSERT_NE(root, nullptr);
  int levels = 1;
  // Starts from 1 for the root itself, so 48 levels means 47 steps down.
  for (Transform* t = root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
  EXPECT_EQ(levels, 48);
  EXPECT_EQ(log.Count("nest deeper than 48"), 1);

  // A file over the JSON nesting limit is not a prefab at all.
  Write("Prefab/Track3/Deep.prefab.json", "{\"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}");
  EXPECT_FALSE(Resources::Load<Prefab>("Prefab/Track3/Deep"));
  EXPECT_TRUE(log.Contains("nested deeper"));
}

}  // namespace
