// An hour of endless play by the weak driver, crashes, revives and restarts included: once the
// first level is behind, the live objects and the resident memory stay flat (skid marks go ten
// seconds after they are left behind, removed pieces are gone) and no unexpected error is logged.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RunWorld.hpp"
#include "Sanitizers.hpp"

using namespace engine;
using namespace cartest;

namespace {

struct Sample {
  double t;
  size_t objects;
  long rssKB;
  int marks;   // detached skid marks
  int pieces;  // entries of the track queue
};

int Children(const char* name) {
  GameObject* o = GameObject::Find(name);
  return o ? o->transform()->childCount() : 0;
}

class SoakTest : public RunWorld {};

}  // namespace

TEST_F(SoakTest, AnHourOfWeakPlayKeepsObjectsAndMemoryFlat) {
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Weak, 17);
  const auto& stats = CarControllTest::Instance()->stats;
  int errors = 0;
  std::vector<std::string> errorTexts;
  // Counted as they come: an hour of log lines kept in memory would itself look like a leak.
  const int sink = Debug::AddSink([&](const LogLine& l) {
    if (l.text.find("错误！！！") == std::string::npos) return;
    ++errors;
    if (errorTexts.size() < 10) errorTexts.push_back(l.text);
  });
  std::vector<Sample> samples;
  double firstLevelPassedAt = -1.0;
  const double hour = 3600.0;
  CarControllTest* car = CarControllTest::Instance();
  std::vector<double> markStarts;  // when each pair of marks began
  GameObject* lastMark = nullptr;
  int staleMarks = 0;  // samples holding more marks than were laid in the last ten seconds
  while (Time::time < hour) {
    const double until = Time::time + 10.0;
    while (Time::time < until) {
      Engine::Get().Frame(1.0f / 60.0f);
      if (car->skidTrailLeft.Get() && car->skidTrailLeft.Get() != lastMark) {
        lastMark = car->skidTrailLeft.Get();
        markStarts.push_back(Time::time);
      }
    }
    if (firstLevelPassedAt < 0 && stats.levelUps > 0) firstLevelPassedAt = Time::time;
    const int marks = Children("Skid Trails Left") + Children("Skid Trails Right");
    // A detached pair lives ten seconds, so only pairs begun in the last ten (plus the frame
    // rounding) can still be on the road.
    const auto recent = std::count_if(markStarts.begin(), markStarts.end(),
                                      [&](double t) { return t > Time::time - 10.1 - 3.0; });
    if (marks > 2 * recent) ++staleMarks;
    markStarts.erase(std::remove_if(markStarts.begin(), markStarts.end(), [&](double t) { return t < Time::time - 60.0; }),
                     markStarts.end());
    samples.push_back({Time::time, Engine::Get().LiveObjects(), RunSummary::ResidentKB(), marks,
                       static_cast<int>(TrackSpawn::Instance()->trackQueue.size())});
  }
  Debug::RemoveSink(sink);
  for (size_t i = 0; i < samples.size(); i += 30)
    std::printf("t %6.0f s  objects %5zu  rss %6ld kB  detached marks %2d  queue %2d\n", samples[i].t,
                samples[i].objects, samples[i].rssKB, samples[i].marks, samples[i].pieces);
  std::printf("runs %d curves %d perfect %d crashes %d levelUps %d errors %d peak objects %zu\n", ap->runs,
              stats.curves, stats.perfectTurns, stats.crashes, stats.levelUps, errors,
              Engine::Get().PeakLiveObjects());
  for (const auto& e : errorTexts) std::printf("  %s\n", e.c_str());

  // The weak driver really played: many runs, crashes and levels.
  EXPECT_GE(ap->runs, 5);
  EXPECT_GE(stats.crashes, 8);
  EXPECT_GE(stats.levelUps, 40);
  ASSERT_GT(firstLevelPassedAt, 0.0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(staleMarks, 0) << "skid marks outlive their ten seconds";

  // Flat: the second half of the hour holds no more than the first half once the first level is
  // behind (levels differ in size, so each half sees its big and small levels).
  size_t peakFirst = 0, peakSecond = 0;
  long rssFirst = 0, rssSecond = 0;
  for (const Sample& s : samples) {
    if (s.t <= firstLevelPassedAt) continue;
    const bool second = s.t > hour / 2;
    (second ? peakSecond : peakFirst) = std::max(second ? peakSecond : peakFirst, s.objects);
    (second ? rssSecond : rssFirst) = std::max(second ? rssSecond : rssFirst, s.rssKB);
  }
  EXPECT_LE(peakSecond, peakFirst + 40) << "live objects grow";
  // AddressSanitizer holds freed blocks in its quarantine (256 MB by default) before reusing
  // them, so resident memory climbs for most of an hour whatever the game does; there the
  // live-object count above is the check that holds.
#if !SKID_UNDER_ASAN
  EXPECT_LE(rssSecond, rssFirst + 2048) << "resident memory grows";
#else
  std::printf("resident memory not compared under AddressSanitizer (quarantine): %ld -> %ld kB\n", rssFirst,
              rssSecond);
#endif
}
