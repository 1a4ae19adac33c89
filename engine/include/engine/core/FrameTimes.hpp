#pragma once
// CPU time of the game thread per frame, and what made the slowest frames slow. The frame loop
// feeds it; the run summary reads the percentiles. Frames up to the end of start-up (the first
// frame shown) are start-up, not play, and are left out of the figures.
//
// With SKID_FRAME_PROFILE=FILE in the environment every component call and routine is timed as
// well, so the worst frames can name their cause, and resident memory is sampled at 1, 5 and 10
// minutes of play; WriteProfile() then writes it all to FILE as JSON (read by bench_frames).
//
// A measuring tool's own work inside a frame (reading back the picture for --screenshot) is no
// player's: it is set aside, left out of that frame's figure and listed on its own in the profile.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
 public:
  static FrameTimes& Get();

  // Forgets every figure (not the start-up mark) and reads the environment again.
  void Reset();

  void BeginFrame();
  void EndFrame(uint64_t frame);
  // This thread's CPU time since BeginFrame, less what was set aside.
  int64_t FrameCpuUs() const { return ThreadCpuUs() - frameStartCpu_ - setAsideUs_; }
  // `us` of this frame's CPU time went to a measuring tool (`what`, a string literal: kept by
  // pointer), not to the game.
  void SetAside(const char* what, int64_t us);
  // A step of the frame (a pass, a system, a call) named `what` took `us` microseconds of wall
  // time; the longest step of a frame is its cause. `mark` (from Mark() before the step began)
  // lets a step that holds a timed inner step name both when the inner one took most of it.
  void Blame(const char* what, const char* detail, int64_t us, uint64_t mark = ~0ull);
  uint64_t Mark() const { return blames_; }
  // Adds `value` to this frame's count named `what` (a string literal: kept by pointer); the
  // profile gives each count's mean per measured frame under "perFrame". Only when Detailed().
  void Count(const char* what, int64_t value);
  bool Detailed() const { return detailed_; }

  // Start-up ends at the end of the first frame; the game may end it later (or earlier) itself.
  void MarkStartupDone();
  bool StartupDone() const { return startupDone_; }
  // Notes that start-up has reached `step` (a string literal: kept by pointer): the profile lists
  // each step's monotonic time and the game thread's CPU time then, so a slow start shows where
  // it went. Ignored once start-up is done.
  void StartupStep(const char* step);
  // Process start to the end of start-up, in milliseconds (resolution: the kernel's clock tick).
  double StartupMs() const { return startupMs_; }

  uint64_t FramesMeasured() const { return measured_; }
  int64_t PercentileUs(double p) const;  // -1 when no frame was measured
  int64_t MaxUs() const { return measured_ ? maxUs_ : -1; }
  double MeanUs() const { return measured_ ? static_cast<double>(totalUs_) / static_cast<double>(measured_) : -1; }

  struct Worst {
    uint64_t frame = 0;
    int64_t cpuUs = 0;
    std::string cause;  // the step that took longest, e.g. "Update: TrackEffect"
    int64_t causeUs = 0;
  };
  const std::vector<Worst>& WorstFrames() const { return worst_; }

  // Writes the profile to the file named by SKID_FRAME_PROFILE, if set.
  void WriteProfile() const;

  // Wall clock in microseconds (steady), for timing steps of a frame.
  static int64_t NowUs();
  static int64_t ThreadCpuUs();
  // Resident memory of the process in KB, -1 where unknown.
  static long ResidentKB();

 private:
  FrameTimes();
  int64_t frameStartCpu_ = 0;
  int64_t setAsideUs_ = 0;
  struct SetAsideStep {
    uint64_t frame;
    const char* what;
    int64_t cpuUs;
  };
  std::vector<SetAsideStep> setAside_;  // this frame's at the back, frame 0 until it ends
  bool detailed_ = false;
  bool startupDone_ = false;
  double startupMs_ = -1;
  int64_t startupMonoNs_ = 0;
  struct Step {
    const char* name;
    int64_t monoNs;
    int64_t cpuUs;
  };
  std::vector<Step> steps_;
  uint64_t measured_ = 0;
  int64_t maxUs_ = 0;
  int64_t totalUs_ = 0;
  struct Counter {
    const char* name;
    int64_t frame = 0;  // this frame's, folded into `total` when the frame is measured
    int64_t total = 0;
  };
  std::vector<Counter> counters_;
  std::vector<uint32_t> histogram_;
  std::vector<Worst> worst_;
  std::string cause_;
  int64_t causeUs_ = -1;
  uint64_t blames_ = 0;
  std::vector<std::pair<int, long>> rss_;  // (minute of play, KB)
  std::string profilePath_;
};

}  // namespace engine
