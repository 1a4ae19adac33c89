#include "engine/platform/ClassicNumbers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Reading {
  double strtodValue = -1, jsonValue = -1;
  std::string printed;
};

Reading ReadAndWriteHalf() {
  Reading r;
  r.strtodValue = std::strtod("0.5", nullptr);
  r.jsonValue = nlohmann::json::parse("[0.5]")[0].get<double>();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", 0.25 + 0.25);
  r.printed = buf;
  return r;
}

// A locale with a decimal comma, made for the test (the machine may have none installed).
// Empty when the system's locale sources or localedef are missing.
std::string CommaLocaleFolder() {
  const fs::path dir = fs::temp_directory_path() / ("skid_locale_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0 || !fs::exists(dir / "de_DE.UTF-8")) {
    fs::remove_all(dir);
    return {};
  }
  return dir.string();
}

// While another thread has the process in a decimal-comma locale, a thread that asked for C
// numbers still reads and writes "0.5"; one that did not is shown to be affected.
TEST(ClassicNumbers, AThreadKeepsCNumbersWhileTheProcessLocaleHasADecimalComma) {
  const std::string folder = CommaLocaleFolder();
  if (folder.empty()) GTEST_SKIP() << "no locale sources to make a decimal-comma locale from";
  ::setenv("LOCPATH", folder.c_str(), 1);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  Reading plain, classic;
  std::thread([&] { plain = ReadAndWriteHalf(); }).join();
  std::thread([&] {
    engine::UseClassicNumbersOnThisThread();
    classic = ReadAndWriteHalf();
  }).join();
  std::setlocale(LC_ALL, before.c_str());
  ::unsetenv("LOCPATH");
  fs::remove_all(folder);

  EXPECT_EQ(plain.printed, "0,5");  // the locale really is in effect
  EXPECT_EQ(plain.strtodValue, 0.0);
  EXPECT_EQ(classic.strtodValue, 0.5);
  EXPECT_EQ(classic.jsonValue, 0.5);
  EXPECT_EQ(classic.printed, "0.5");
}

}  // namespace
