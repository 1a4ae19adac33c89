/*
 * Runs a GameManager component in a live engine and checks what its creation writes and which
 * callbacks its development keys reach. The fixture empties the stored preferences and the car
 * colours on both sides of each test, since both are shared by the whole process. Nothing advances
 * by itself: a test sees the effect of creation or of a key only after stepping a frame.
 */
#include "core/GameManager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/Global.hpp"
#include "engine/core/Core.hpp"
#include "engine/core/PlayerPrefs.hpp"

using engine::Engine;
using engine::Input;
using engine::KeyCode;

namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::DeleteAll();
    Global::Instance()->CarColorList.clear();
    Engine::Get().Init();
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    engine::PlayerPrefs::DeleteAll();
    Global::Instance()->CarColorList.clear();
  }
  // A press takes two frames, one with the key down and one with it released, so a key acting on
  // both would be recorded twice.
  static void Press(KeyCode key) {
    Input::InjectKey(key, true);
    Engine::Get().Step(1.0f / 60.0f);
    Input::InjectKey(key, false);
    Engine::Get().Step(1.0f / 60.0f);
  }
};

}  // namespace

TEST_F(GameManagerTest, CreationPublishesItAndWritesTheDefaults) {
  // Stored before the component exists, so the 0 read back below shows that creation fills in
  // missing keys only.
  engine::PlayerPrefs::SetInt("Music", 0);
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  Engine::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("checkPointStars2"), -1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 0);
  EXPECT_EQ(Global::Instance()->CarColorList.size(), 4u);
}

TEST_F(GameManagerTest, DevelopmentKeysReachTheirActionsOncePerPressOnlyWhenSwitchedOn) {
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  std::vector<std::string> calls;
  gm->onDevHomeMusic = [&] { calls.push_back("home"); };
  gm->onDevGameMusic = [&] { calls.push_back("game"); };
  gm->onDevTrackColor = [&](int i) { calls.push_back("color" + std::to_string(i)); };
  Engine::Get().Step(1.0f / 60.0f);
  GameManager::devKeys = false;  // a player's build
  Press(KeyCode::Y);
  Press(KeyCode::Alpha1);
  EXPECT_TRUE(calls.empty());
  GameManager::devKeys = true;
  Press(KeyCode::Y);
  Press(KeyCode::Alpha2);
  Press(KeyCode::N);
  Press(KeyCode::Alpha0);
  Press(KeyCode::Alpha4);  // not a shortcut
  // The switch is static and would otherwise stay on for later tests.
  GameManager::devKeys = false;
  EXPECT_EQ(calls, (std::vector<std::string>{"home", "color2", "game", "color0"}));
}
