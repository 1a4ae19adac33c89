/*
 * Measures the CPU time the frame thread spends per frame and keeps it as a histogram, a short
 * list of the worst frames and a start-up timeline. BeginFrame clears the per-frame state, Blame,
 * SetAside and Count add to it while the frame runs, and EndFrame files the result. The first
 * EndFrame closes start-up and is not measured. WriteProfile saves everything as JSON to the path
 * in SKID_FRAME_PROFILE; without that variable the detailed parts stay off.
 */
#include "engine/core/FrameTimes.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Time.hpp"

namespace engine {
namespace {

// Microsecond buckets up to 5 ms, then 100 µs buckets up to 200 ms; the max is kept exactly.
constexpr int64_t kFineUs = 5000;
constexpr int64_t kCoarseStepUs = 100;
// 5000 fine buckets, 1950 coarse ones and a last one for 200 ms and above: 6951 in all.
constexpr size_t kBuckets = kFineUs + (200000 - kFineUs) / kCoarseStepUs + 1;
constexpr size_t kWorstKept = 5;
constexpr int kRssMinutes[] = {1, 5, 10};

// 4999 µs goes to bucket 4999, 5250 µs to 5000 + 250 / 100 = 5002, and 250 ms is held at the last
// bucket, 6950. A negative time counts as 0.
size_t Bucket(int64_t us) {
  if (us < kFineUs) return static_cast<size_t>(std::max<int64_t>(us, 0));
  return std::min(kBuckets - 1, static_cast<size_t>(kFineUs + (us - kFineUs) / kCoarseStepUs));
}

// Gives the lower edge of a bucket: 5002 becomes 5200 µs, so a frame of 5250 µs is reported up to
// one coarse step low.
int64_t BucketUs(size_t b) {
  if (b < static_cast<size_t>(kFineUs)) return static_cast<int64_t>(b);
  return kFineUs + static_cast<int64_t>(b - kFineUs) * kCoarseStepUs;
}

int64_t MonoNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// How long ago this process started, from its start time in /proc (kernel clock ticks).
double ProcessAgeMs() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  // Skips the closing bracket and the space after it.
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  // Field 3 (state) is the first after the name; start time is field 22.
  for (int i = 3; i < 22 && rest >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(rest >> startTicks)) return -1;
  timespec boot{};
  // The start time in /proc counts from boot, suspend included, so it is compared with
  // CLOCK_BOOTTIME. At 100 ticks per second, 5000 ticks mean the process started 50 000 ms after
  // boot.
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double nowMs = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

// stol skips the padding after the label and stops at the unit. Returns -1 where the file or the
// line does not exist.
long FrameTimes::ResidentKB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

FrameTimes& FrameTimes::Get() {
  static FrameTimes stats;
  return stats;
}

FrameTimes::FrameTimes() { Reset(); }

// Reads the environment again and empties the measurements. startupDone_ and the start-up steps
// are kept, so a later reset does not make the next frame count as start-up.
void FrameTimes::Reset() {
  const char* path = std::getenv("SKID_FRAME_PROFILE");
  profilePath_ = path ? path : "";
  detailed_ = !profilePath_.empty();
  histogram_.assign(kBuckets, 0);
  worst_.clear();
  rss_.clear();
  setAside_.clear();
  setAsideUs_ = 0;
  measured_ = 0;
  maxUs_ = 0;
  totalUs_ = 0;
  counters_.clear();
}

int64_t FrameTimes::NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
}

// Time of the calling thread alone: sleeping or waiting for the display adds nothing. Two readings
// can be compared only if the same thread took them.
int64_t FrameTimes::ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
}

void FrameTimes::BeginFrame() {
  frameStartCpu_ = ThreadCpuUs();
  setAsideUs_ = 0;
  cause_.clear();
  // Below zero, so that even a step of 0 µs can become the first cause.
  causeUs_ = -1;
}

void FrameTimes::Blame(const char* what, const char* detail, int64_t us, uint64_t mark) {
  // True if the current cause was recorded inside this step and took at least half of its time.
  // For an outer step of 1000 µs, an inner one of 600 stays the cause and gets the outer name in
  // front; an inner one of 400 is replaced by the outer step.
  const bool holdsCause = mark < blames_ && causeUs_ * 2 >= us;
  if (!holdsCause && us <= causeUs_) return;  // most steps: named only when they matter
  std::string name = what;
  if (detail && *detail) name.append(": ").append(detail);
  if (holdsCause) {
    cause_ = name + " > " + cause_;  // the inner step is the cause; say where it ran
    return;
  }
  // Goes up only when the cause is replaced, so a mark below it means that the current cause began
  // after the mark was taken.
  ++blames_;
  causeUs_ = us;
  cause_ = std::move(name);
}

void FrameTimes::SetAside(const char* what, int64_t us) {
  setAsideUs_ += us;
  // Frame 0 means not yet known; EndFrame fills in the number.
  setAside_.push_back({0, what, us});
}

// Adds to this frame's sum for the name. The pointer test settles the usual case of the same
// literal; strcmp catches equal text at another address. The pointer itself is stored, so the text
// must outlive the counter.
void FrameTimes::Count(const char* what, int64_t value) {
  if (!detailed_) return;
  for (Counter& c : counters_)
    if (c.name == what || std::strcmp(c.name, what) == 0) {
      c.frame += value;
      return;
    }
  counters_.push_back({what, value, 0});
}

void FrameTimes::EndFrame(uint64_t frame) {
  // Read before MarkStartupDone changes it. What was counted during start-up is cleared without
  // entering the totals.
  const bool measured = startupDone_;
  for (Counter& c : counters_) {
    if (measured) c.total += c.frame;
    c.frame = 0;
  }
  // New entries sit at the back, so the walk ends at the first one that already has a number. This
  // needs frame numbers that start at 1, as Engine::Frame gives them.
  for (auto s = setAside_.rbegin(); s != setAside_.rend() && s->frame == 0; ++s) s->frame = frame;
  if (!measured) {
    MarkStartupDone();
    return;  // the first frame is start-up
  }
  const int64_t us = FrameCpuUs();
  ++measured_;
  totalUs_ += us;
  ++histogram_[Bucket(us)];
  maxUs_ = std::max(maxUs_, us);
  // worst_ is sorted slowest first. Once it is full, a frame must beat the last entry to get in,
  // and equal times keep the earlier frame ahead.
  if (worst_.size() < kWorstKept || us > worst_.back().cpuUs) {
    Worst w{frame, us, cause_, causeUs_};
    auto at = std::upper_bound(worst_.begin(), worst_.end(), w, [](const Worst& a, const Worst& b) { return a.cpuUs > b.cpuUs; });
    worst_.insert(at, std::move(w));
    if (worst_.size() > kWorstKept) worst_.pop_back();
  }
  // The number of samples taken is also the index of the next minute to wait for, so each mark is
  // sampled once, in the first frame at or past it.
  if (detailed_ && rss_.size() < std::size(kRssMinutes) && Time::unscaledTime >= kRssMinutes[rss_.size()] * 60.0)
    rss_.emplace_back(kRssMinutes[rss_.size()], ResidentKB());
}

void FrameTimes::MarkStartupDone() {
  if (startupDone_) return;
  // Must come before the flag is set, since StartupStep ignores steps after that; it also makes
  // steps_.back() the entry just added.
  StartupStep("first frame shown");
  startupDone_ = true;
  startupMonoNs_ = steps_.back().monoNs;
  startupMs_ = ProcessAgeMs();
}

void FrameTimes::StartupStep(const char* step) {
  if (!startupDone_) steps_.push_back({step, MonoNs(), ThreadCpuUs()});
}

// Returns the bucket that holds the frame of the wanted rank, rounded up: of 10 frames, p50 is the
// 5th and p99 the 10th. The rank is at least 1, and -1 means that nothing was measured.
int64_t FrameTimes::PercentileUs(double p) const {
  if (measured_ == 0) return -1;
  const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(p / 100.0 * static_cast<double>(measured_) + 0.999999));
  uint64_t seen = 0;
  for (size_t b = 0; b < histogram_.size(); ++b) {
    seen += histogram_[b];
    if (seen >= rank) return std::min(BucketUs(b), maxUs_);
  }
  return maxUs_;
}

void FrameTimes::WriteProfile() const {
  if (profilePath_.empty()) return;
  nlohmann::ordered_json j;
  j["startupMs"] = startupMs_;
  j["startupMonoNs"] = startupMonoNs_;
  auto& steps = j["startupSteps"] = nlohmann::ordered_json::array();
  for (const Step& s : steps_) steps.push_back({{"step", s.name}, {"monoNs", s.monoNs}, {"cpuUs", s.cpuUs}});
  j["frames"] = measured_;
  j["frameCpuP50Us"] = PercentileUs(50);
  j["frameCpuP99Us"] = PercentileUs(99);
  j["frameCpuMaxUs"] = MaxUs();
  j["frameCpuMeanUs"] = std::round(MeanUs() * 10.0) / 10.0;
  auto& perFrame = j["perFrame"] = nlohmann::ordered_json::object();
  // Mean per measured frame, to one decimal; 0 if no frame was measured, which avoids dividing by
  // zero.
  for (const Counter& c : counters_)
    perFrame[c.name] = measured_ ? std::round(static_cast<double>(c.total) / static_cast<double>(measured_) * 10.0) / 10.0 : 0.0;
  auto& worst = j["worst"] = nlohmann::ordered_json::array();
  for (const Worst& w : worst_) worst.push_back({{"frame", w.frame}, {"cpuUs", w.cpuUs}, {"cause", w.cause}, {"causeUs", w.causeUs}});
  auto& aside = j["setAside"] = nlohmann::ordered_json::array();
  for (const SetAsideStep& s : setAside_) aside.push_back({{"frame", s.frame}, {"what", s.what}, {"cpuUs", s.cpuUs}});
  auto& rss = j["rssKB"] = nlohmann::ordered_json::object();
  for (auto& [minute, kb] : rss_) rss[std::to_string(minute)] = kb;
  std::ofstream(profilePath_) << j.dump() << '\n';
}

}  // namespace engine
