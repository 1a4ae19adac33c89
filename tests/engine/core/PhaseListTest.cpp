// Passes call only the components that implement them, in the order they were added, and a
// component switched on or off during a pass is treated as the frame loop always has.
#include "EngineFixture.hpp"

using namespace engine;

namespace {

// Updates into a journal; on its turn it may switch another component on or off.
class Toggler : public Component {
  SKID_COMPONENT(Toggler)
 public:
  Toggler(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void Update() override {
    journal_->push_back(id_);
    if (target) target->SetEnabled(enable);
    target = nullptr;
  }
  Component* target = nullptr;
  bool enable = true;

 private:
  std::vector<std::string>* journal_;
  std::string id_;
};

class LateOnly : public Component {
  SKID_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { ++lates; }
  int lates = 0;
};

TEST_F(EngineTest, ComponentsSwitchedDuringAPassRunWhenTheirTurnIsStillAhead) {
  struct Case {
    const char* name;
    int actor, target;  // indices among a, b, c (added in that order)
    bool enable;
    std::vector<std::string> frame1, frame2;
  } cases[] = {
      {"a switches on c, later in order: c runs this frame", 0, 2, true, {"a", "b", "c"}, {"a", "b", "c"}},
      {"c switches on a, earlier in order: a runs next frame", 2, 0, true, {"b", "c"}, {"a", "b", "c"}},
      {"a switches off b: b is skipped at once", 0, 1, false, {"a", "c"}, {"a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Get().Init();
    std::vector<std::string> journal;
    GameObject* go = GameObject::Create("holder");
    Toggler* t[3] = {go->AddComponent<Toggler>(&journal, "a"), go->AddComponent<Toggler>(&journal, "b"),
                     go->AddComponent<Toggler>(&journal, "c")};
    Frames(1);  // all started
    if (c.enable) t[c.target]->SetEnabled(false);
    t[c.actor]->target = t[c.target];
    t[c.actor]->enable = c.enable;
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, c.frame1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, c.frame2);
  }
}

TEST_F(EngineTest, ReEnabledAndMovedComponentsKeepRunningInOrder) {
  std::vector<std::string> journal;
  GameObject* first = GameObject::Create("first");
  Toggler* a = first->AddComponent<Toggler>(&journal, "a");
  GameObject* second = GameObject::Create("second");
  second->AddComponent<Toggler>(&journal, "b");
  LateOnly* late = second->AddComponent<LateOnly>();
  Frames(1);
  a->SetEnabled(false);
  Frames(2);
  a->SetEnabled(true);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  // A kept object is called from the kept scene, before the active one.
  DontDestroyOnLoad(second);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(late->lates, 5);
  EXPECT_EQ(late->PhaseMask(), 1u << Component::kLateUpdate);
  // Inactive objects drop out and come back.
  second->SetActive(false);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
  second->SetActive(true);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(late->lates, 6);
}

}  // namespace
