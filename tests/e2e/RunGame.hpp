/*
 * Everything goes through one shell command: stdout comes back over a pipe and is parsed as JSON,
 * while stderr lands in a file the caller names and can read once the run has ended.
 */
#pragma once
// Runs the game executable and collects what it printed.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

struct GameRun {
  int exitCode = -1;
  std::string out;  // stdout
  nlohmann::json summary;
};

// A quote inside the text closes the string, adds an escaped quote and reopens it, so a'b becomes
// 'a'\''b'.
inline std::string QuoteArg(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `prefix` goes before the executable (a wrapper command).
inline GameRun RunGame(const std::string& args, const std::filesystem::path& stderrFile, const std::string& prefix = "") {
  GameRun r;
  std::string cmd = prefix + QuoteArg(SKIDLINE_EXE) + " " + args + " 2>" + QuoteArg(stderrFile.string());
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  // Anything but a normal exit gives -1, the same as a failed popen.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Parsing without exceptions: other output leaves summary null.
  auto j = nlohmann::json::parse(r.out, nullptr, false);
  if (!j.is_discarded()) r.summary = j;
  return r;
}

inline std::filesystem::path FreshDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("skid_e2e_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}
