#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"

// A fresh engine with an empty active scene for each test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Get().Init(); }
  void TearDown() override { engine::Engine::Get().Shutdown(); }
  static void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::Get().Step(dt, n); }
  // Outlives the scene, which is torn down in TearDown.
  std::vector<std::string> j;
};

// Writes every callback it receives into a shared journal.
class Recorder : public engine::Component {
  SKID_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr, std::string id = "r") : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { ++updates; Note("Update"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0;
  int fixedUpdates = 0;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(id_ + "." + what);
  }
  std::vector<std::string>* journal_;
  std::string id_;
};
