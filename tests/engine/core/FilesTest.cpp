#include "engine/core/Files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::string out;
  ReadWholeFile(p.string(), out);
  return out;
}

}  // namespace

TEST(Files, EverySetAsideCopyIsKept) {
  const fs::path dir = fs::temp_directory_path() / ("skid_files_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "save.json").string();
  const char* versions[] = {"first", "second", "third"};
  const char* names[] = {".bad", ".bad.1", ".bad.2"};
  for (int i = 0; i < 3; ++i) {
    std::ofstream(file) << versions[i];
    EXPECT_EQ(SetFileAside(file), file + names[i]);
    EXPECT_FALSE(fs::exists(file));
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(file + names[i]), versions[i]) << names[i];
  fs::remove_all(dir);
}

TEST(Files, AFailedSetAsideIsLoggedAndAnswersEmpty) {
  LogCapture log;
  const std::string missing = (fs::temp_directory_path() / "skid_files_no_such_dir/save.json").string();
  EXPECT_EQ(SetFileAside(missing), "");
  EXPECT_TRUE(log.Contains("could not set " + missing + " aside"));
}
