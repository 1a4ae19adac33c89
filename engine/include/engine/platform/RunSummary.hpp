#pragma once
// The one JSON line a headless run prints on stdout when it ends. The engine fills the frame and
// memory figures; the game adds its own (score, curves, …) through contributors. Keys that do
// not apply are left out, never invented.
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

class RunSummary {
 public:
  using Contributor = std::function<void(nlohmann::ordered_json& out)>;
  static void AddContributor(Contributor c);
  static void ClearContributors();
  static nlohmann::ordered_json Build(double wallSeconds);
  static long ResidentKB();
};

}  // namespace engine
