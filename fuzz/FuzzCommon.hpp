#pragma once
// Shared bits of the fuzz targets: a quiet log, a scratch folder per process, and a check that
// stops the run with a message (a finding, as a crash would be).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Debug.hpp"

namespace fuzz {

inline void Quiet() {
  static bool done = false;
  if (done) return;
  engine::Debug::SetEcho(false);
  done = true;
}

inline std::filesystem::path ScratchDir(const char* name) {
  static std::filesystem::path dir;
  if (dir.empty()) {
    dir = std::filesystem::temp_directory_path() / (std::string("skid_fuzz_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
  }
  return dir;
}

[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool ok, const std::string& what) {
  if (!ok) Finding(what);
}

}  // namespace fuzz
