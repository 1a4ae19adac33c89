// Instances copied from a prefab's template against instances built from its JSON.
#include <filesystem>
#include <fstream>

#include "EngineFixture.hpp"
#include "SameTree.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Records what a component has been through, so that copied and built instances can be compared. A
// component built from JSON passes through Load, while one copied from a template gets its fields
// without it, which loads makes visible.
class Gauge : public Component {
  SKID_COMPONENT(Gauge)
 public:
  void Load(const nlohmann::json& e, PrefabContext& ctx) override {
    ctx.Read(e, "speed", speed);
    ctx.Read(e, "marks", marks);
    bool on = true;
    // The enabled state is touched only if the entry has the key; otherwise the component keeps
    // the state it was created with.
    if (ctx.Read(e, "enabled", on)) SetEnabled(on);
    ++loads;
  }
  void Awake() override {
    ++awakes;
    // Keeps the value seen in Awake: 1.0 here for an entry with another speed would mean that
    // Awake ran before the fields were set.
    speedAtAwake = speed;
  }
  void Start() override { ++starts; }
  float speed = 1.0f;
  std::vector<float> marks;
  float speedAtAwake = 0.0f;
  int awakes = 0, starts = 0;
  // Shared by all instances, unlike the other counters, so a test has to reset it before counting.
  static inline int loads = 0;
};

// Holds a reference to another object of its tree, found by path. A prefab that contains one,
// directly or through a nested prefab, is not turned into a template.
class Pointer : public Component {
  SKID_COMPONENT(Pointer)
 public:
  void Load(const nlohmann::json& e, PrefabContext& ctx) override { ctx.ReadObject(e, "target", target); }
  GameObject* target = nullptr;
};

class PrefabTemplateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& r = ComponentRegistry::Get();
    // The registry outlives a test while SetUp runs for each one, so BeginGroup guards against
    // registering the types again.
    if (r.BeginGroup("test/prefab-template")) {
      r.Register<Gauge>();
      r.Register<Pointer>();
    }
    root = fs::temp_directory_path() / ("skid_template_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Prefab");
    Resources::SetRoot(root.string());
    Write("Prefab/Lamp", R"({"name": "Lamp", "layer": 3, "children": [{"name": "Bulb", "components": [{"type": "Gauge", "speed": 9}]}]})");
    // Piece makes six objects: Piece, Exit, Body, Inner, Lamp01 and Bulb. It holds four Gauges,
    // two on Piece and one each on Inner and Bulb. The tests below count on these numbers. Body is
    // inactive, so Inner shows how a copy treats callbacks that are held back, and Lamp01 brings
    // in a nested prefab with its own name and position.
    Write("Prefab/Piece", R"({
      "name": "Piece", "tag": "Track", "layer": 2,
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 1]},
      "components": [{"type": "Gauge", "speed": 2.5, "marks": [1, 2, 3]}, {"type": "Gauge", "enabled": false}],
      "children": [
        {"name": "Exit", "transform": {"position": [0, 0, 4], "rotation": [10, 20, 30]}},
        {"name": "Body", "active": false, "children": [{"name": "Inner", "components": [{"type": "Gauge", "speed": 4}]}]},
        {"prefab": "Prefab/Lamp", "name": "Lamp01", "transform": {"position": [0, 1, 0]}}
      ]})");
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(root);
    // The root is static, so without this later tests would look for assets in the deleted
    // directory.
    Resources::SetRoot("assets");
  }
  // Takes the path as Resources::Load is given it and adds the file ending.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / (rel + ".prefab.json")) << text; }

  // The test's own type's fields, in place before Awake and after Start alike.
  static void SameGauge(const Component* ca, const Component* cb) {
    auto* ga = dynamic_cast<const Gauge*>(ca);
    auto* gb = dynamic_cast<const Gauge*>(cb);
    // The tree comparison hands over component pairs of other types too; those are passed over
    // here.
    if (!ga || !gb) return;
    EXPECT_EQ(ga->speed, gb->speed);
    EXPECT_EQ(ga->marks, gb->marks);
    EXPECT_EQ(ga->awakes, gb->awakes);
    EXPECT_EQ(ga->starts, gb->starts);
    EXPECT_EQ(ga->speedAtAwake, gb->speedAtAwake);
  }
  // Has the same name as the global function and hides it inside the fixture, so the call needs
  // the leading :: to avoid calling itself.
  static void ExpectSameTree(GameObject* a, GameObject* b, const std::string& at) { ::ExpectSameTree(a, b, at, SameGauge); }

  fs::path root;
};

TEST_F(PrefabTemplateTest, InstancesFromTheTemplateEqualInstancesFromTheJson) {
  auto prefab = Resources::Load<Prefab>("Prefab/Piece");
  ASSERT_TRUE(prefab);
  // Loading alone builds no template; the first Instantiate does.
  EXPECT_FALSE(prefab->Templated());
  // Baseline for the count at the end: one parent, then two rounds of three trees with six objects
  // each, which makes 37 more.
  const size_t liveBefore = Engine::Get().LiveObjects();
  Gauge::loads = 0;
  Transform* parent = Engine::Get().ActiveScene().CreateGameObject("Parent")->transform();
  // A parent that is moved and turned shows up any mix-up of local and world values, which would
  // stay hidden at the origin.
  parent->SetLocalPositionAndRotation(Vector3(5, 0, 0), math::Euler(Vector3(0, 45, 0)));
  // The cast gives both list elements the same type, which the braced list needs.
  for (Transform* under : {static_cast<Transform*>(nullptr), parent}) {
    SCOPED_TRACE(under ? "under a parent" : "at the scene root");
    GameObject* first = Instantiate(prefab, under);
    GameObject* second = Instantiate(prefab, under);
    // The reference tree reads its four Gauges from JSON every time. In the first round the
    // template reads four more, giving 8; in the second only this tree reads, giving 12. The two
    // copies in each round add nothing.
    GameObject* fromJson = BuildObject(prefab->root(), under, Engine::Get().ActiveScene(), "Piece");
    EXPECT_TRUE(prefab->Templated());
    // Fields are read once, into the template, and are in place before Awake.
    EXPECT_EQ(Gauge::loads, 4 + (under ? 8 : 4));
    EXPECT_EQ(first->GetComponent<Gauge>()->speedAtAwake, 2.5f);
    ExpectSameTree(first, fromJson, "Piece");
    ExpectSameTree(second, fromJson, "Piece");
    Frames(1);  // Start runs for copies as for built ones
    EXPECT_EQ(first->GetComponent<Gauge>()->starts, 1);
    ExpectSameTree(first, fromJson, "Piece after a frame");
  }
  // The template's own objects are neither live objects of the game nor found by name.
  EXPECT_EQ(Engine::Get().LiveObjects(), liveBefore + 1 + 2 * 3 * 6);
  // The prefab and its template still exist after this, so the lookups below would find the
  // template's objects if those counted as part of the game.
  Engine::Get().ActiveScene().Clear();
  EXPECT_EQ(GameObject::Find("Piece"), nullptr);
  EXPECT_EQ(GameObject::Find("Bulb"), nullptr);
}

TEST_F(PrefabTemplateTest, PrefabsAskedToWarmSoonAreWarmByTheNextFrameAndAShutdownForgetsThem) {
  auto piece = Resources::Load<Prefab>("Prefab/Piece");
  ASSERT_TRUE(piece);
  Prefab::WarmSoon("Prefab/Piece");
  Prefab::WarmSoon("Prefab/Missing");  // skipped, as a missing asset is anywhere
  EXPECT_FALSE(piece->Templated()) << "asked for later, not now";
  Frames(1);
  EXPECT_TRUE(piece->Templated());
  // The missing prefab must be gone from the queue as well, and not wait there to be tried again
  // each frame.
  EXPECT_EQ(Prefab::WarmQueued(), 0u) << "the frame left nothing queued";
  Prefab::WarmSoon("Prefab/Lamp");
  // Lamp is queued and no frame runs before the shutdown, so only the shutdown can have emptied
  // the queue.
  Engine::Get().Shutdown();
  Engine::Get().Init();
  EXPECT_EQ(Prefab::WarmQueued(), 0u) << "a shut-down engine's wishes outlived it";
}

TEST_F(PrefabTemplateTest, InstancesShareNothingChangeable) {
  auto prefab = Resources::Load<Prefab>("Prefab/Piece");
  GameObject* a = Instantiate(prefab);
  // Change everything an instance owns, then make another one.
  a->name = "Renamed";
  a->tag = "Other";
  a->transform()->SetLocalPositionAndRotation(Vector3(9, 9, 9), math::Euler(Vector3(0, 10, 0)));
  a->transform()->SetLocalScale(Vector3(7.0f));
  auto* g = a->GetComponent<Gauge>();
  g->speed = 100.0f;
  // A copy that shared the vector's storage would pass this change on to the template and so to
  // later instances.
  g->marks.push_back(4.0f);
  g->marks[0] = -1.0f;
  a->transform()->Find("Body")->gameObject()->SetActive(true);
  a->transform()->Find("Lamp01/Bulb")->gameObject()->GetComponent<Gauge>()->speed = -3.0f;
  a->transform()->Find("Exit")->gameObject()->AddComponent<Gauge>();
  // Removes the object at once, so it is already gone when the next instance is made.
  DestroyImmediate(a->transform()->Find("Lamp01")->gameObject());
  // This copy comes from the template that was built for the first instance, so any change above
  // that reached the template would show against the tree built from JSON.
  GameObject* b = Instantiate(prefab);
  GameObject* fromJson = BuildObject(prefab->root(), nullptr, Engine::Get().ActiveScene(), "Piece");
  ExpectSameTree(b, fromJson, "Piece");
  EXPECT_NE(b->transform()->Find("Lamp01/Bulb"), nullptr);
  EXPECT_EQ(b->GetComponent<Gauge>()->marks, (std::vector<float>{1, 2, 3}));
}

TEST_F(PrefabTemplateTest, ReferencesIntoTheTreeAreBuiltFromTheJsonForEachInstance) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"own", R"({"name": "P", "components": [{"type": "Pointer", "target": "Aim"}], "children": [{"name": "Aim"}]})"},
      {"nested", R"({"name": "N", "children": [{"prefab": "Prefab/own", "name": "Inner"}]})"},
  };
  // Both files are written before the first load, as the second prefab names the first by its
  // path.
  for (const Case& c : cases) Write(std::string("Prefab/") + c.name, c.text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefab = Resources::Load<Prefab>(std::string("Prefab/") + c.name);
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    // Still without a template after two instances, also for the outer prefab, whose only Pointer
    // sits in the nested one.
    EXPECT_FALSE(prefab->Templated());
    for (GameObject* o : {a, b}) {
      auto* p = o->GetComponentInChildren<Pointer>(true);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(p->target, nullptr);
      // A reference that led into the other instance, or into some shared tree, would end at a
      // different root.
      EXPECT_EQ(p->target->transform()->root(), o->transform());  // its own copy, not another's
    }
  }
}

// A copied prefab lets go of its JSON; a prefab built from JSON that nests it later still gets
// all of it.
TEST_F(PrefabTemplateTest, APrefabNestedAfterItsTemplateWasBuiltIsWhole) {
  // The Pointer forces Holder to be built from its JSON each time, and its target lies inside the
  // nested Lamp, so it can be found only if that part was built in full.
  Write("Prefab/Holder", R"({"name": "Holder", "components": [{"type": "Pointer", "target": "Lamp02/Bulb"}],
                             "children": [{"prefab": "Prefab/Lamp", "name": "Lamp02"}]})");
  auto lamp = Resources::Load<Prefab>("Prefab/Lamp");
  // Builds the template now, so Lamp has already let go of its JSON before Holder asks for it.
  lamp->Warm();
  ASSERT_TRUE(lamp->Templated());
  // The second round checks that the nested content is still there after it has been used once.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    GameObject* holder = Instantiate(Resources::Load<Prefab>("Prefab/Holder"));
    auto* p = holder->GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->target, nullptr);
    // The speed of 9 and the layer of 3 stand only in Lamp's file, so they show that its content
    // was read and not just its name.
    EXPECT_EQ(p->target->GetComponent<Gauge>()->speed, 9.0f);
    EXPECT_EQ(holder->transform()->Find("Lamp02")->gameObject()->layer, 3);
    // Compares a Bulb copied from Lamp's template with the one built from JSON inside Holder.
    ExpectSameTree(Instantiate(lamp)->transform()->Find("Bulb")->gameObject(),
                   holder->transform()->Find("Lamp02/Bulb")->gameObject(), "Bulb");
  }
}

}  // namespace
