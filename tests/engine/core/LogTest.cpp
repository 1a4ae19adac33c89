/*
 * Checks the static Debug log: when buffered lines reach the file, how rotation bounds its size,
 * what goes to stderr, and what is left after a process exits or aborts. The fixture gives a test
 * its own directory and resets Debug's settings afterwards, since they belong to the process and
 * not to the test. Checks that need a real stderr or a real process end run in a forked child, and
 * the parent then reads the files the child left behind.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.hpp"

namespace fs = std::filesystem;
using engine::Debug;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("skid_log_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name holds the pid and the test name, so parallel runs stay apart; a directory left by
    // an earlier process with the same pid is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    log = dir / "skidline.log";
    Debug::SetEcho(false);
  }
  void TearDown() override {
    Debug::SetLogFile("");
    Debug::SetRotation(1024 * 1024, 2);
    Debug::SetEcho(true);
    Debug::SetVerbose(false);
    fs::remove_all(dir);
  }
  fs::path dir, log;
};

TEST_F(LogFile, AWarningWritesEveryLineBeforeItInOrder) {
  Debug::SetLogFile(log.string());
  for (int i = 0; i < 50; ++i) Debug::Log("turnpoint " + std::to_string(i));
  Debug::LogWarning("the disk is slow");
  // The log is still open here, so the lines are readable only because the warning pushed them
  // out.
  const std::string text = Slurp(log);
  const auto last = text.find("turnpoint 49\n");
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_LT(text.find("turnpoint 0\n"), last);
  // "turnpoint 49\n" is 13 characters long, so the rest of the text starts right after it and must
  // be the warning alone.
  EXPECT_EQ(text.substr(last + 13), "warning: the disk is slow\n");
}

TEST_F(LogFile, GrowsNoFurtherThanTheRotationSizeAndKeepsTwoOlderFiles) {
  Debug::SetRotation(300, 2);
  Debug::SetLogFile(log.string());
  // Without any prefix these lines already come to 1150 bytes, more than three files of 300 can
  // hold, so the oldest ones have to be dropped.
  for (int i = 0; i < 40; ++i) Debug::LogError("line " + std::to_string(i) + " of forty, padded out");
  for (const char* name : {"skidline.log", "skidline.log.1", "skidline.log.2"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir / name));
    EXPECT_LE(fs::file_size(dir / name), 300u);
  }
  EXPECT_FALSE(fs::exists(dir / "skidline.log.3"));
  // The newest lines are in the current file, the ones before them in .1.
  EXPECT_NE(Slurp(log).find("line 39 of forty"), std::string::npos);
  const std::string older = Slurp(dir / "skidline.log.1");
  EXPECT_EQ(Slurp(log).find("line 3 of"), std::string::npos);
  EXPECT_FALSE(older.empty());
}

TEST_F(LogFile, ReopeningAppendsAndRotatesByTheFileAlreadyThere) {
  { std::ofstream(log) << std::string(280, 'x') << '\n'; }
  Debug::SetRotation(300, 1);
  Debug::SetLogFile(log.string());
  // The file holds 281 bytes and this line adds 44, which makes 325 and passes 300, so the old
  // content moves whole to .1 before the line is written.
  Debug::LogWarning("one line too many for the old file");
  EXPECT_EQ(Slurp(log), "warning: one line too many for the old file\n");
  EXPECT_EQ(Slurp(dir / "skidline.log.1").size(), 281u);
}

// Runs `body` in a child process with stderr going to `errFile`; returns its wait status.
template <class Fn>
int InChild(const fs::path& errFile, Fn body) {
  // Text still buffered at the fork would be copied into the child and could come out twice.
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen(errFile.c_str(), "w", stderr);
    body();
    std::fflush(stderr);
    // _Exit skips static destructors and exit handlers, so the child does not run the parent's
    // test teardown; it need not flush stdio either, hence the explicit flush before it.
    std::_Exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(LogFile, StderrGetsWarningsAndErrorsUnlessVerbose) {
  struct Case {
    bool verbose;
    const char* expected;
  } cases[] = {{false, "warning: w\nerror: e\n"}, {true, "plain\nwarning: w\nerror: e\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verbose);
    const fs::path err = dir / "err.txt";
    // Settings changed in the child end with it, so the parent's echo stays off.
    InChild(err, [&] {
      Debug::SetEcho(true);
      Debug::SetVerbose(c.verbose);
      Debug::Log("plain");
      Debug::LogWarning("w");
      Debug::LogError("e");
    });
    EXPECT_EQ(Slurp(err), c.expected);
  }
}

TEST_F(LogFile, ACrashOrAnExitStillWritesTheBufferedLines) {
  struct Case {
    const char* name;
    bool crash;
  } cases[] = {{"exit", false}, {"abort", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".log");
    const int status = InChild(dir / "err.txt", [&] {
      Debug::SetLogFile(file.string());
      Debug::Log("first");
      Debug::Log("second, still in memory");
      if (c.crash) std::raise(SIGABRT);
      // Unlike the _Exit in InChild, this runs exit handlers and static destructors.
      std::exit(0);
    });
    // The aborted child must still die by its signal after its lines are written.
    EXPECT_EQ(WIFSIGNALED(status), c.crash);
    EXPECT_NE(Slurp(file).find("second, still in memory\n"), std::string::npos);
  }
}

}  // namespace
