/*
 * Checks the life of game objects and components: creation, activation, destruction, lookup, the
 * transform hierarchy, messages, copying and scene reloads. Several tests attach a Recorder that
 * writes its callbacks to the fixture's journal j, step the engine with Frames, and compare the
 * journal or the handles. Much of what they pin is timing, that is, which effects come inside the
 * call and which wait for a frame. The last test forks, because it needs a process that really
 * exits.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "EngineFixture.hpp"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

TEST_F(EngineTest, AwakeAtCreationStartBeforeFirstUpdate) {
  GameObject* o = GameObject::Create("A");
  o->AddComponent<Recorder>(&j, "a");
  // Both callbacks have run by the time AddComponent returns; Start waits for the first frame and
  // comes just before Update.
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  Frames(1);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectsGetNoCallbacksUntilActivated) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  // The child is not switched off itself; it is inactive only through its parent, and that is
  // enough to hold back Awake.
  GameObject* child = GameObject::Create("C", parent->transform());
  auto* r = child->AddComponent<Recorder>(&j, "c");
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(3);
  EXPECT_TRUE(j.empty());
  parent->SetActive(true);
  // The held-back Awake and OnEnable run inside SetActive, without waiting for a frame.
  EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
  Frames(1);
  EXPECT_EQ(r->updates, 1);
  parent->SetActive(false);
  EXPECT_EQ(j.back(), "c.OnDisable");
  Frames(2);
  EXPECT_EQ(r->updates, 1);
}

TEST_F(EngineTest, DisabledComponentSkipsUpdateButObjectStays) {
  GameObject* o = GameObject::Create("A");
  auto* r = o->AddComponent<Recorder>();
  Frames(1);
  // The count stays at 1 over the two disabled frames and goes on to 2 once the component is
  // enabled again.
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r->updates, 2);
}

TEST_F(EngineTest, HandleReadsEmptyAfterDestroyAtEndOfFrame) {
  GameObject* o = GameObject::Create("A");
  GameObject* c = GameObject::Create("B", o->transform());
  c->AddComponent<Recorder>(&j, "b");
  // Unlike the raw pointers o and c, which dangle once the frame has ended, a Ref can still be
  // asked whether its target exists.
  Ref<GameObject> ro(o), rc(c);
  Ref<Recorder> rr(c->GetComponent<Recorder>());
  // Only the parent is named here; its child and the child's component go with it.
  Destroy(o);
  EXPECT_TRUE(ro);  // still there until the frame ends
  Frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rr);
  EXPECT_EQ(j.back(), "b.OnDestroy");
  // A new object reusing the slot is not mistaken for the old one.
  GameObject* fresh = GameObject::Create("New");
  // The old handle must stay empty even if the new object takes over the same storage.
  EXPECT_FALSE(ro);
  EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
  Ref<GameObject> o(GameObject::Create("A"));
  Destroy(o.Get(), 0.5f);
  // A frame is 1/60 s, so the 0.5 s delay runs out between the 20th and the 35th frame.
  Frames(20);  // 0.33 s
  EXPECT_TRUE(o);
  Frames(15);  // 0.58 s
  EXPECT_FALSE(o);
}

TEST_F(EngineTest, FindByPathIndexNameAndTag) {
  GameObject* root = GameObject::Create("Panel");
  GameObject* set = GameObject::Create("SetActive", root->transform());
  GameObject* bottom = GameObject::Create("BottomButton", set->transform());
  GameObject* start = GameObject::Create("StartGameButton", bottom->transform());
  start->tag = "Player";
  // The path starts below the object it is asked on, so "Panel" itself is not part of it.
  EXPECT_EQ(root->transform()->Find("SetActive/BottomButton/StartGameButton"), start->transform());
  EXPECT_EQ(root->transform()->Find("SetActive/Nope"), nullptr);
  EXPECT_EQ(root->transform()->GetChild(0), set->transform());
  EXPECT_EQ(GameObject::Find("StartGameButton"), start);
  EXPECT_EQ(GameObject::FindWithTag("Player"), start);
  set->SetActive(false);
  EXPECT_EQ(GameObject::Find("StartGameButton"), nullptr);  // only active objects are found by name
  // A path lookup ignores the active state, in contrast to GameObject::Find above.
  EXPECT_EQ(root->transform()->Find("SetActive/BottomButton/StartGameButton"), start->transform());
}

TEST_F(EngineTest, WorldPoseFollowsParentAndReparenting) {
  GameObject* a = GameObject::Create("A");
  a->transform()->SetPosition({10, 0, 0});
  a->transform()->SetRotation(math::Euler(0, 90, 0));
  GameObject* b = GameObject::Create("B", a->transform());
  b->transform()->SetLocalPosition({0, 0, 2});  // 2 ahead of A, which faces +x
  // A's yaw of 90 turns the local offset of 2 along z into 2 along world x, so 10 + 2 = 12.
  EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-4f);
  a->transform()->SetPosition({0, 0, 0});
  // Only A moved, so B's world position has to follow from its parent's present pose.
  EXPECT_NEAR(b->transform()->position().x, 2.0f, 1e-4f);
  // With true the world pose is kept, so B's local values take over the position and yaw it had
  // through A.
  b->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(math::Yaw(b->transform()->rotation()), 90.0f, 1e-3f);
  GameObject* c = GameObject::Create("C");
  c->transform()->SetPosition({0, 0, 5});
  b->transform()->SetParent(c->transform(), false);  // keeps local values
  // B's local position is (2, 0, 0) since it left A; under C at z = 5 the world z becomes 5.
  EXPECT_NEAR(b->transform()->position().z, 5.0f, 1e-4f);
}

TEST_F(EngineTest, RotateAroundTurnsPositionAndHeading) {
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({-2, 0, 0});
  // The offset (-2, 0, 0) turns into (0, 0, 2), and the car's own heading turns by the same 90
  // degrees.
  car->transform()->RotateAround({0, 0, 0}, math::kUp, 90.0f);
  EXPECT_NEAR(car->transform()->position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(car->transform()->position().z, 2.0f, 1e-4f);
  EXPECT_NEAR(math::Yaw(car->transform()->rotation()), 90.0f, 1e-3f);
}

// Registers its handler by name in Awake, so it can be reached as soon as AddComponent returns on
// an active object. A message sent without an argument counts as a call but leaves last alone; an
// argument of another type than int would make any_cast throw.
class Receiver : public Component {
  SKID_COMPONENT(Receiver)
 public:
  void Awake() override {
    RegisterMessage("PanelCloseEndMethod", [this](const std::any& a) {
      ++calls;
      if (a.has_value()) last = std::any_cast<int>(a);
    });
  }
  int calls = 0;
  int last = -1;
};

TEST_F(EngineTest, SendMessageReachesNamedHandlerOnly) {
  GameObject* o = GameObject::Create("Panel");
  auto* r = o->AddComponent<Receiver>();
  // The capture has to exist before the failing send below, or its warning would be missed.
  LogCapture log;
  EXPECT_TRUE(o->SendMessage("PanelCloseEndMethod", 7));
  EXPECT_EQ(r->calls, 1);
  EXPECT_EQ(r->last, 7);
  EXPECT_FALSE(o->SendMessage("Nope"));
  EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(EngineTest, InstantiateCopiesTreeAndComponents) {
  GameObject* t = GameObject::Create("Template");
  GameObject* child = GameObject::Create("Child", t->transform());
  child->transform()->SetLocalPosition({1, 2, 3});
  child->AddComponent<Recorder>(&j, "t");
  // Drops the original's own Awake and OnEnable, so what is in the journal at the end comes from
  // the copy.
  j.clear();
  GameObject* copy = Instantiate(t);
  ASSERT_NE(copy, t);
  Transform* cc = copy->transform()->Find("Child");
  ASSERT_NE(cc, nullptr);
  EXPECT_NE(cc, child->transform());
  EXPECT_EQ(cc->localPosition(), Vector3(1, 2, 3));
  EXPECT_NE(cc->gameObject()->GetComponent<Recorder>(), nullptr);
  // The copied Recorder keeps the journal pointer and the id "t", so its callbacks land in the
  // same journal under the same name.
  EXPECT_EQ(j, (Journal{"t.Awake", "t.OnEnable"}));
}

TEST_F(EngineTest, DontDestroyOnLoadSurvivesSceneReload) {
  int builds = 0;
  // The builder refills the scene on each load and counts how often it was asked.
  SceneManager::SetBuilder([&](Scene& s, const std::string& name) {
    ++builds;
    s.CreateGameObject("SceneThing");
    return name == "Game";
  });
  ASSERT_TRUE(Engine::Get().LoadSceneNow("Game"));
  Ref<GameObject> keep(GameObject::Create("AudioManager"));
  DontDestroyOnLoad(keep.Get());
  Ref<GameObject> thing(GameObject::Find("SceneThing"));
  ASSERT_TRUE(thing);
  SceneManager::LoadScene("Game");
  EXPECT_TRUE(thing);  // the reload happens at the end of the frame
  Frames(1);
  EXPECT_FALSE(thing);
  EXPECT_TRUE(keep);
  // One build comes from LoadSceneNow and one from the reload at the end of the frame.
  EXPECT_EQ(builds, 2);
  EXPECT_NE(GameObject::Find("SceneThing"), nullptr);
  // The builder refers to the local counter, so it must not stay installed after this test.
  SceneManager::SetBuilder(nullptr);
}

}  // namespace

// A program may end without Engine::Shutdown(): nothing is torn down in the wrong order at exit
// (run under the sanitizer preset, a use after free here fails the test).
TEST(EngineExit, LeavingWithoutShutdownExitsCleanly) {
  // Without this, output buffered in the parent would be copied by the fork and written again when
  // the child's exit flushes it.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    engine::Engine::Get().Init();
    engine::GameObject* root = engine::GameObject::Create("Root");
    root->AddComponent<Recorder>();
    engine::GameObject::Create("Child", root->transform())->AddComponent<Recorder>();
    engine::DontDestroyOnLoad(engine::GameObject::Create("Kept"));
    engine::Engine::Get().Step(1.0f / 60.0f, 3);
    std::exit(0);  // static destructors run; Shutdown never called
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit status means something only if the child ended normally, so this is asserted before
  // it is read.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
