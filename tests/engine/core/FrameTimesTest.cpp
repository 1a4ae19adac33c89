/*
 * Feeds FrameTimes small made-up frames and checks which step it names as the cause of a slow one,
 * and how time set aside leaves the measurement. The first test replays a table of steps through
 * Mark and Blame between BeginFrame and EndFrame; the second burns real CPU time. Both work on the
 * object from FrameTimes::Get(), so they reset it before measuring and again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameTimes.hpp"

using namespace engine;

namespace {

// One step of a frame as the loop reports it: `opens` takes the mark an enclosing step is later
// blamed with; `closes` blames the step with the mark its `opens` took.
struct Step {
  const char* what;
  const char* detail;
  int64_t us;
  // Rows leave this out for plain steps. For kOpens the other fields are not read, since only a
  // mark is taken.
  enum { kPlain, kOpens, kCloses } kind = kPlain;
};

TEST(FrameTimesTest, ASlowFrameNamesItsLongestStepAndWhereItRan) {
  // An enclosing step's time includes its inner one. Events at 400 us around X at 300 has 100 of
  // its own, so both are named; around X at 100 it has 300 of its own and is named alone.
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::string cause;
  } cases[] = {
      {"the longest step", {{"Update", "A", 100}, {"Update", "B", 300}, {"Render", "C", 200}}, "Update: B"},
      {"an equal later step does not take over", {{"Update", "A", 100}, {"LateUpdate", "B", 100}}, "Update: A"},
      {"a step with no detail", {{"Update", "A", 50}, {"routines", "", 90}}, "routines"},
      {"a step holding a slower inner one names both",
       {{"BeginFrame", "Events", 0, Step::kOpens}, {"Update", "X", 300}, {"BeginFrame", "Events", 400, Step::kCloses}},
       "BeginFrame: Events > Update: X"},
      {"a step holding a quick inner one is the cause itself",
       {{"BeginFrame", "Events", 0, Step::kOpens}, {"Update", "X", 100}, {"BeginFrame", "Events", 400, Step::kCloses}},
       "BeginFrame: Events"},
      {"a later longer step replaces a named pair",
       {{"BeginFrame", "Events", 0, Step::kOpens},
        {"Update", "X", 300},
        {"BeginFrame", "Events", 400, Step::kCloses},
        {"Render", "R", 900}},
       "Render: R"},
      {"a step that held no blamed step is not a pair",
       {{"Update", "A", 50}, {"Start", "", 0, Step::kOpens}, {"Start", "", 40, Step::kCloses}},
       "Update: A"},
  };
  FrameTimes& times = FrameTimes::Get();
  times.MarkStartupDone();  // every frame below is measured
  uint64_t frame = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    times.Reset();
    times.BeginFrame();
    // All bits set means no mark, which plain steps also pass. One variable holds the mark, so a
    // row can nest only one level deep.
    uint64_t mark = ~0ull;
    for (const Step& s : c.steps) {
      if (s.kind == Step::kOpens) mark = times.Mark();
      else times.Blame(s.what, s.detail, s.us, s.kind == Step::kCloses ? mark : ~0ull);
    }
    times.EndFrame(++frame);
    ASSERT_EQ(times.WorstFrames().size(), 1u);
    EXPECT_EQ(times.WorstFrames()[0].cause, c.cause);
  }
  times.Reset();
}

TEST(FrameTimesTest, TimeSetAsideIsLeftOutOfItsFrameOnly) {
  FrameTimes& times = FrameTimes::Get();
  times.Reset();
  times.MarkStartupDone();
  // Measuring thread CPU time keeps waiting out of the figure, and volatile stops the loop from
  // being optimised away. It returns what was really spent, at least 3000 us.
  auto burn = [] {  // a few milliseconds of this thread's CPU
    const int64_t from = FrameTimes::ThreadCpuUs();
    volatile uint64_t x = 1;
    while (FrameTimes::ThreadCpuUs() - from < 3000) x = x * 3 + 1;
    return FrameTimes::ThreadCpuUs() - from;
  };
  times.BeginFrame();
  const int64_t tool = burn();
  times.SetAside("picture read back", tool);
  // Half the burn leaves slack for the work around the measured stretch.
  EXPECT_LT(times.FrameCpuUs(), tool / 2);
  times.EndFrame(1);
  times.BeginFrame();
  const int64_t play = burn();
  times.EndFrame(2);
  ASSERT_EQ(times.WorstFrames().size(), 2u);
  // The slowest frame comes first: frame 2 keeps its whole burn, while frame 1 has lost the part
  // set aside.
  EXPECT_EQ(times.WorstFrames()[0].frame, 2u);
  EXPECT_GE(times.WorstFrames()[0].cpuUs, play);
  EXPECT_LT(times.WorstFrames()[1].cpuUs, tool / 2);
  times.Reset();
}

}  // namespace
