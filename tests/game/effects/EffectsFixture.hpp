/*
 * Starts the engine before each test and shuts it down after; in between, time moves only through
 * Frames and Seconds, which step the engine before they return. A fixture that overrides SetUp
 * calls this one first, because gm and the asset roots are set there.
 */
#pragma once
// A fresh engine with the generated track materials (loaded anew, so no test sees another's
// colours), a game manager to run the fades, and 1/60 s frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/GameManager.hpp"
#include "core/Global.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/Material.hpp"

inline std::string EffectsAssetRoot() {
  const char* env = std::getenv("SKID_ASSETS");
  return env ? env : "assets";
}

class EffectsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::Debug::SetEcho(false);
    engine::Engine::Get().Init();
    engine::Resources::SetRoot(EffectsAssetRoot());
    engine::RenderAssets::SetRoot(EffectsAssetRoot());
    engine::RenderAssets::Clear();
    engine::PlayerPrefs::DeleteAll();
    Global::Instance()->CurColorId = 0;
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  }
  void TearDown() override {
    engine::Engine::Get().Shutdown();
    engine::PlayerPrefs::Close();
    engine::RenderAssets::Clear();
    engine::Debug::SetEcho(true);
  }
  static void Frames(int n) { engine::Engine::Get().Step(kDt, n); }
  // Adding a half rounds to the nearest whole frame, so 0.25 s gives 15 frames even if the
  // division lands just under.
  static void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  static glm::vec4 V(const engine::Color& c) { return c.ToVec4(); }
  // The largest difference in one channel, alpha included, so a bound on it holds for all four.
  static float Gap(const glm::vec4& a, const glm::vec4& b) {
    glm::vec4 d = glm::abs(a - b);
    return std::max(std::max(d.r, d.g), std::max(d.b, d.a));
  }

  GameManager* gm = nullptr;
};
