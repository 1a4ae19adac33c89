// Whole-process figures of the game as a player launches it: per-frame CPU of the game thread
// over a long autoplay (headless, offscreen GL, and a window when there is a display) with the
// causes of the five worst frames; cold start to the first frame beside an empty SDL2 + GLES 3
// window (baseline_window) in the same run, both a first launch (fresh data folder) and a
// returning player's (a folder kept from an earlier start); resident memory after 1, 5 and 10
// minutes.
//
//   bench_frames [--minutes M] [--gl-minutes M] [--starts N] [--only headless|gl|starts]
// Headless play is 10 minutes by default; software GL draws a frame in several milliseconds, so
// the GL runs default to 2 minutes. --benchmark_* flags from scripts/bench are ignored.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

long long MonoNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Launch {
  int status = -1;
  long long spawnedNs = 0;
  std::string out;
};

// Runs `args` with `extraEnv` added, stdout to a file and stderr to another; waits for it.
Launch Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& dir) {
  Launch l;
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (const auto& e : extraEnv) envs.push_back(e);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const fs::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  l.spawnedNs = MonoNs();
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    return l;
  }
  posix_spawn_file_actions_destroy(&fa);
  int st = 0;
  waitpid(pid, &st, 0);
  l.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  std::ifstream in(outFile);
  l.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return l;
}

json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  json j = json::parse(in, nullptr, false);
  return j.is_discarded() ? json() : j;
}

json LastJsonLine(const std::string& text) {
  auto end = text.find_last_not_of("\n");
  if (end == std::string::npos) return json();
  auto start = text.rfind('\n', end);
  json j = json::parse(text.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
  return j.is_discarded() ? json() : j;
}

std::string Num(const json& j, const char* key, double scale = 1.0, int decimals = 0) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, j[key].get<double>() * scale);
  return buf;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Mode {
  std::string name;
  json profile;
  json summary;
  bool ok = false;
};

void Row(const std::string& figure, const std::string& game, const std::string& base, const std::string& ratio) {
  std::printf("| %-44s | %12s | %10s | %7s |\n", figure.c_str(), game.c_str(), base.c_str(), ratio.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int minutes = 10, glMinutes = 2, starts = 5;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) minutes = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--gl-minutes") == 0 && i + 1 < argc) glMinutes = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--starts") == 0 && i + 1 < argc) starts = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
  }
  auto wanted = [&](const char* part) { return only.empty() || only == part; };
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  const std::string game = (bin / "skidline").string(), baseline = (bin / "baseline_window").string();
  const fs::path work = fs::temp_directory_path() / ("skid_frames_" + std::to_string(getpid()));
  fs::create_directories(work);
  const bool display = std::getenv("DISPLAY") != nullptr;
  const std::string frames = std::to_string(glMinutes * 3600), seconds = std::to_string(minutes * 60);

  auto play = [&](const std::string& name, std::vector<std::string> args) {
    Mode m;
    m.name = name;
    const fs::path dir = work / name;
    fs::create_directories(dir);
    args.insert(args.begin(), game);
    for (const char* a : {"--autoplay", "--seed", "1", "--data-dir"}) args.emplace_back(a);
    args.push_back((dir / "data").string());
    Launch l = Run(args, {"SKID_FRAME_PROFILE=" + (dir / "profile.json").string()}, dir);
    m.profile = ReadJson(dir / "profile.json");
    m.summary = LastJsonLine(l.out);
    m.ok = l.status == 0 && m.profile.is_object();
    if (!m.ok) std::fprintf(stderr, "bench_frames: %s run failed (exit %d, see %s)\n", name.c_str(), l.status, dir.c_str());
    return m;
  };

  std::vector<Mode> modes;
  if (wanted("headless")) modes.push_back(play("headless", {"--headless", "--seconds", seconds}));
  if (wanted("gl")) {
    modes.push_back(play("offscreen GL", {"--headless", "--screenshot", (work / "offscreen.png").string(), "--frames", frames}));
    if (display) modes.push_back(play("window", {"--screenshot", (work / "window.png").string(), "--frames", frames}));
  }

  // Cold starts, the game and the baseline in turn so both see the same machine load. A first
  // launch starts in a fresh data folder and saves the first defaults; a returning player's start
  // finds the folder a start before left, so it is timed on its own with one folder kept across
  // its starts (made by one untimed start first).
  struct Starts {
    std::vector<double> game, base, baseRss;
    // Where each start went: per start-up step, ms from the spawn and the game thread's CPU ms then.
    std::vector<std::string> stepNames;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> steps;
  };
  Starts fresh, returning;
  auto startGame = [&](const fs::path& dir, const fs::path& data) {
    return Run({game, "--screenshot", (dir / "s.png").string(), "--frames", "2", "--data-dir", data.string()},
               {"SKID_FRAME_PROFILE=" + (dir / "profile.json").string()}, dir);
  };
  auto timeStart = [&](Starts& set, const fs::path& dir, const fs::path& data) {
    fs::create_directories(dir);
    Launch b = Run({baseline}, {}, dir);
    json bj = LastJsonLine(b.out);
    if (b.status == 0 && bj.contains("firstFrameMonoNs")) {
      set.base.push_back((bj["firstFrameMonoNs"].get<double>() - static_cast<double>(b.spawnedNs)) / 1e6);
      set.baseRss.push_back(bj["rssKB"].get<double>());
    }
    Launch g = startGame(dir, data);
    json gj = ReadJson(dir / "profile.json");
    if (g.status == 0 && gj.contains("startupMonoNs"))
      set.game.push_back((gj["startupMonoNs"].get<double>() - static_cast<double>(g.spawnedNs)) / 1e6);
    if (g.status == 0)
      for (const auto& s : gj.value("startupSteps", json::array())) {
        const std::string name = s.value("step", std::string("?"));
        if (std::find(set.stepNames.begin(), set.stepNames.end(), name) == set.stepNames.end()) set.stepNames.push_back(name);
        set.steps[name].first.push_back((s.value("monoNs", 0.0) - static_cast<double>(g.spawnedNs)) / 1e6);
        set.steps[name].second.push_back(s.value("cpuUs", 0.0) / 1000.0);
      }
  };
  const bool coldStarts = display && wanted("starts");
  if (coldStarts) {
    const fs::path kept = work / "returning" / "data";
    fs::create_directories(work / "returning");
    if (startGame(work / "returning", kept).status != 0)
      std::fprintf(stderr, "bench_frames: the start that makes the returning player's folder failed (see %s)\n",
                   (work / "returning").c_str());
    for (int i = 0; i < starts; ++i) {
      const fs::path dir = work / ("start" + std::to_string(i));
      timeStart(fresh, dir, dir / "data");
      timeStart(returning, work / ("again" + std::to_string(i)), kept);
    }
  }

  std::printf("bench_frames: autoplay with seed 1 and fixed 1/60 s frames, %d minutes headless, %d with GL; %d cold starts\n",
              minutes, glMinutes, coldStarts ? starts : 0);
  Row("figure", "skidline", "baseline", "ratio");
  std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(14, '-').c_str(), std::string(12, '-').c_str(),
              std::string(9, '-').c_str());
  for (const Mode& m : modes) {
    Row("frame CPU p50 / p99 / max, " + m.name + " (us)",
        Num(m.profile, "frameCpuP50Us") + "/" + Num(m.profile, "frameCpuP99Us") + "/" + Num(m.profile, "frameCpuMaxUs"), "", "");
    Row("frame CPU mean, " + m.name + " (us)", Num(m.profile, "frameCpuMeanUs"), "", "");
  }
  auto startRows = [&](const Starts& set, const std::string& figure) {
    const double g = Median(set.game), b = Median(set.base);
    char gs[32] = "-", bs[32] = "-", rs[32] = "-";
    if (g > 0) std::snprintf(gs, sizeof gs, "%.0f", g);
    if (b > 0) std::snprintf(bs, sizeof bs, "%.0f", b);
    if (g > 0 && b > 0) std::snprintf(rs, sizeof rs, "%.2fx", g / b);
    Row(figure, gs, bs, rs);
  };
  auto stepTable = [&](const Starts& set, const char* which) {
    if (set.stepNames.empty()) return;
    std::printf("start-up steps%s, median ms from the spawn (game thread CPU ms):", which);
    for (const std::string& name : set.stepNames)
      std::printf("  %s %.0f (%.0f)", name.c_str(), Median(set.steps.at(name).first), Median(set.steps.at(name).second));
    std::printf("\n");
  };
  if (coldStarts) {
    startRows(fresh, "cold start to first frame, median (ms)");
    startRows(returning, "cold start, returning player (ms)");
  }
  stepTable(fresh, "");
  stepTable(returning, ", returning player");
  const double baseKB = Median(fresh.baseRss);
  for (const Mode& m : modes) {
    for (const char* minute : {"1", "5", "10"}) {
      const json rss = m.profile.is_object() ? m.profile.value("rssKB", json::object()) : json::object();
      if (!rss.contains(minute)) continue;
      const double kb = rss[minute].get<double>();
      char gs[32], bs[32] = "", rs[32] = "";
      std::snprintf(gs, sizeof gs, "%.1f", kb / 1024.0);
      if (m.name == "window" && baseKB > 0) {
        std::snprintf(bs, sizeof bs, "%.1f", baseKB / 1024.0);
        std::snprintf(rs, sizeof rs, "%.2fx", kb / baseKB);
      }
      Row("resident memory, " + m.name + ", " + minute + " min (MB)", gs, bs, rs);
    }
  }
  for (const Mode& m : modes) {
    // What a drawn frame asks of the driver (draw calls, state changes, uploads) and its CPU.
    if (!m.profile.is_object() || !m.profile.contains("perFrame") || m.profile["perFrame"].empty()) continue;
    std::printf("per frame, %s:", m.name.c_str());
    for (const auto& [key, value] : m.profile["perFrame"].items()) std::printf("  %s %s", key.c_str(), value.dump().c_str());
    std::printf("\n");
  }
  for (const Mode& m : modes) {
    if (!m.profile.is_object()) continue;
    std::printf("worst frames, %s:", m.name.c_str());
    for (const auto& w : m.profile.value("worst", json::array()))
      std::printf("  #%llu %.2f ms (%s %.2f ms)", w.value("frame", 0ULL), w.value("cpuUs", 0) / 1000.0,
                  w.value("cause", std::string("?")).c_str(), w.value("causeUs", 0) / 1000.0);
    std::printf("\n");
  }
  bool ok = true;
  for (const Mode& m : modes) ok = ok && m.ok;
  if (ok) fs::remove_all(work);
  return ok ? 0 : 1;
}
