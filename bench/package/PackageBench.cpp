// What a player downloads: the game executable stripped of symbols, plus the built assets
// folder beside it, broken down by folder and by kind of file, against the 6 MB we aim for.
//
//   bench_package    (--benchmark_* flags from scripts/bench are ignored)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

// Weighs what ships and prints the result as a table on stdout. The executable and the assets
// folder are looked up beside the running binary; the executable is stripped into a temporary copy
// just to be measured, and one walk over the assets fills two maps and a total. Exit code 1 means
// an input is absent or stripping gave no size, while missing the goal changes only the printed
// text and still returns 0.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kGoalMB = 6.0;

double MB(uintmax_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void Row(const std::string& what, uintmax_t bytes, const std::string& note = "") {
  std::printf("| %-36s | %9.2f | %-24s |\n", what.c_str(), MB(bytes), note.c_str());
}

// Size of `exe` once stripped (strip writes a copy; the build's file keeps its symbols).
uintmax_t StrippedSize(const fs::path& exe, const fs::path& copy) {
  const std::string in = exe.string(), out = copy.string();
  const char* argv[] = {"strip", "--strip-all", "-o", out.c_str(), in.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "strip", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ec;
  // Only a normal exit with code 0 counts: a strip that fails or is killed by a signal yields 0,
  // which main takes as failure.
  const uintmax_t size = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? fs::file_size(copy, ec) : 0;
  fs::remove(copy, ec);
  return ec ? 0 : size;
}

}  // namespace

int main() {
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  const fs::path exe = bin / "skidline", assets = bin / "assets";
  if (!fs::exists(exe) || !fs::is_directory(assets)) {
    std::fprintf(stderr, "bench_package: needs %s and %s\n", exe.c_str(), assets.c_str());
    return 1;
  }
  const uintmax_t stripped = StrippedSize(exe, fs::temp_directory_path() / ("skid_strip_" + std::to_string(getpid())));
  if (stripped == 0) {
    std::fprintf(stderr, "bench_package: strip failed on %s\n", exe.c_str());
    return 1;
  }
  std::map<std::string, uintmax_t> byFolder, byKind;
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(assets)) {
    if (!e.is_regular_file()) continue;
    const uintmax_t size = e.file_size();
    const fs::path rel = fs::relative(e.path(), assets);
    // The key is the first path component, so cars/red/a.png counts under cars, while a file
    // directly in assets gets a row under its own name.
    byFolder[rel.begin() == rel.end() ? "" : rel.begin()->string()] += size;
    byKind[e.path().extension().string()] += size;
    total += size;
  }
  std::printf("bench_package: stripped executable + assets (MB = 2^20 bytes)\n");
  std::printf("| %-36s | %9s | %-24s |\n", "part", "MB", "");
  std::printf("|%s|%s|%s|\n", std::string(38, '-').c_str(), std::string(11, '-').c_str(), std::string(26, '-').c_str());
  Row("executable (stripped)", stripped, "unstripped " + std::to_string(fs::file_size(exe) / 1024) + " KB");
  for (const auto& [folder, size] : byFolder) Row("assets/" + folder, size);
  // These rows split the same bytes as the folder rows a second way, so adding both sets would
  // count the assets twice.
  for (const auto& [kind, size] : byKind) Row("  of which " + (kind.empty() ? std::string("(no extension)") : kind), size);
  char goal[64];
  // The unrounded size is compared, so 6.004 MB prints as 6.00 yet is not met.
  std::snprintf(goal, sizeof goal, "goal <= %.1f MB: %s", kGoalMB, MB(stripped + total) <= kGoalMB ? "met" : "not met");
  Row("package", stripped + total, goal);
  return 0;
}
