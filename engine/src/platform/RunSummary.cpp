/*
 * Builds the JSON summary of a run from engine counters, memory use, frame timings and registered
 * contributors. Contributors write into the same object in the order they were added, after the
 * times and before the object counts, and ordered_json keeps that order.
 */
#include "engine/platform/RunSummary.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {
std::vector<RunSummary::Contributor>& List() {
  static std::vector<RunSummary::Contributor> list;
  return list;
}
}  // namespace

void RunSummary::AddContributor(Contributor c) { List().push_back(std::move(c)); }
void RunSummary::ClearContributors() { List().clear(); }

long RunSummary::ResidentKB() { return FrameTimes::ResidentKB(); }

nlohmann::ordered_json RunSummary::Build(double wallSeconds) {
  nlohmann::ordered_json j;
  Engine& e = Engine::Get();
  j["frames"] = e.Frames();
  // Adding a half before the cast cuts off the fraction rounds to hundredths: 1.237 becomes 124.2,
  // then 124, then 1.24.
  j["simSeconds"] = static_cast<double>(static_cast<long long>(Time::time * 100.0 + 0.5)) / 100.0;
  j["wallSeconds"] = static_cast<double>(static_cast<long long>(wallSeconds * 1000.0 + 0.5)) / 1000.0;
  for (auto& c : List()) c(j);
  j["liveObjects"] = e.LiveObjects();
  j["peakLiveObjects"] = e.PeakLiveObjects();
  long rss = ResidentKB();
  // A negative reading means no value, so the key is left out.
  if (rss >= 0) j["rssKB"] = rss;
  const FrameTimes& frames = FrameTimes::Get();
  if (frames.FramesMeasured() > 0) {
    j["frameCpuP50Us"] = frames.PercentileUs(50);
    j["frameCpuP99Us"] = frames.PercentileUs(99);
    j["frameCpuMaxUs"] = frames.MaxUs();
  }
  if (frames.StartupMs() >= 0) j["startupMs"] = static_cast<long long>(frames.StartupMs() + 0.5);
  return j;
}

}  // namespace engine
