#include "engine/platform/RunSummary.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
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

long RunSummary::ResidentKB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

nlohmann::ordered_json RunSummary::Build(double wallSeconds) {
  nlohmann::ordered_json j;
  Engine& e = Engine::Get();
  j["frames"] = e.Frames();
  j["simSeconds"] = static_cast<double>(static_cast<long long>(Time::time * 100.0 + 0.5)) / 100.0;
  j["wallSeconds"] = static_cast<double>(static_cast<long long>(wallSeconds * 1000.0 + 0.5)) / 1000.0;
  for (auto& c : List()) c(j);
  j["liveObjects"] = e.LiveObjects();
  j["peakLiveObjects"] = e.PeakLiveObjects();
  long rss = ResidentKB();
  if (rss >= 0) j["rssKB"] = rss;
  return j;
}

}  // namespace engine
