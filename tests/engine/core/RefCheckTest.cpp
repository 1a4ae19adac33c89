// The checked dereference of an empty handle (on in debug builds; forced on in this file, whose
// handle types are its own so no other file's unchecked copy is mixed in).
#define SKID_REF_CHECKS 1

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"

using namespace engine;

namespace {

class Target : public Component {
  SKID_COMPONENT(Target)
 public:
  int value = 7;
};

class RefCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Object::RememberDestroyed(true);
    Engine::Get().Init();
  }
  void TearDown() override { Engine::Get().Shutdown(); }
};

TEST_F(RefCheckTest, ALiveHandleReadsThrough) {
  Ref<Target> t = GameObject::Create("Car")->AddComponent<Target>();
  EXPECT_EQ(t->value, 7);
  EXPECT_EQ((*t).value, 7);
}

TEST_F(RefCheckTest, AnEmptyHandleStopsWithWhatItWasAndTheFix) {
  struct Case {
    const char* name;
    bool destroy;
    const char* message;
  } cases[] = {
      {"never set", false, "Ref<Target> dereferenced while empty: it was never set\\. Assign it"},
      {"destroyed", true,
       "Ref<Target> dereferenced while empty: what it pointed at is destroyed \\(component Target of \"Car\"\\)\\. "
       "Check it before use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<Target> t;
    if (c.destroy) {
      GameObject* car = GameObject::Create("Car");
      t = car->AddComponent<Target>();
      Destroy(car);
      Engine::Get().Step(1.0f / 60.0f);
      ASSERT_FALSE(t);
    }
    EXPECT_DEATH((void)t->value, c.message);
  }
}

}  // namespace
