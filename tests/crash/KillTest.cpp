// SIGKILL at random moments while the preferences and the three save files are being written,
// a few hundred times. After every kill each file must read whole with its expected shape and
// the next start must be clean: nothing set aside, no leftover temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <cstdio>
#include <random>
#include <thread>

#include "RunGame.hpp"
#include "Sanitizers.hpp"
#include "core/Global.hpp"
#include "data/DataJson.hpp"
#include "data/GameSaves.hpp"
#include "data/LoadData.hpp"
#include "engine/core/DataWrites.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

const std::string kAssets = std::getenv("SKID_ASSETS") ? std::getenv("SKID_ASSETS") : "assets";

void LoadEverything(const fs::path& data, GameSaves& saves) {
  Global* g = Global::Instance();
  g->CheckPointClssList.clear();  // the loader keeps levels already in memory
  LoadData loader(kAssets, data.string(), &saves);
  loader.LoadAll();
}

// The child: the game's own writers, as fast as they go, until it is killed. A byte on `done`
// after each round of saves lets the parent pick its moment by progress, not by the clock.
[[noreturn]] void SaveForever(const fs::path& data, unsigned seed, int done) {
  engine::Debug::SetEcho(false);
  PlayerPrefs::Open((data / "prefs.json").string());
  GameSaves saves(data.string());
  LoadEverything(data, saves);
  Global* g = Global::Instance();
  std::mt19937 rng(seed);
  for (int i = 0;; ++i) {
    PlayerPrefs::SetInt("diamond", PlayerPrefs::GetInt("diamond") + 1);
    PlayerPrefs::SetString("curSelectCar", "car " + std::to_string(i));
    PlayerPrefs::Save();
    switch (rng() % 3) {
      case 0:
        g->CarCollectDataList[rng() % g->CarCollectDataList.size()]->SetColorId(static_cast<int>(rng() % 4));
        saves.SaveCarCollectJsonData();
        break;
      case 1: saves.SaveAchievementJsonData(); break;
      default:
        g->CheckPointClssList[rng() % g->CheckPointClssList.size()]->SetHadStars(static_cast<int>(rng() % 4));
        saves.SaveCheckPointJsonData();
        break;
    }
    if (::write(done, "x", 1) != 1) ::_exit(1);
  }
}

int TemporaryFiles(const fs::path& data) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(data)) n += engine::IsTemporaryFileName(e.path().filename().string());
  return n;
}

bool AnySetAside(const fs::path& data) {
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().find(".bad") != std::string::npos) return true;
  return false;
}

std::string Text(const fs::path& p) {
  std::string s;
  engine::ReadWholeFile(p.string(), s);
  return s;
}

// Every file the writers touch reads whole, with the shape of its records.
void ExpectWhole(const fs::path& data, size_t cars, size_t achievements, size_t levels) {
  auto prefs = nlohmann::json::parse(Text(data / "prefs.json"), nullptr, false);
  ASSERT_TRUE(prefs.is_object()) << Text(data / "prefs.json");
  EXPECT_TRUE(prefs["diamond"].is_number_integer());
  auto c = ReadCarDataArray(Text(data / "CarCollectJson.json"));
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.items.size(), cars);
  auto a = ReadAchievementArray(Text(data / "AchievementJson.json"));
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(a.items.size(), achievements);
  auto l = ReadCheckPointArray(Text(data / "CheckPointJson.json"), true);
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(l.items.size(), levels);
}

TEST(Kill, SavesSurviveAKillAtAnyMoment) {
  const fs::path dir = FreshDir("kill"), data = dir / "data";
  fs::create_directories(data);
  // Every file there before the first kill, and the sizes to expect.
  PlayerPrefs::Open((data / "prefs.json").string());
  PlayerPrefs::SetInt("diamond", 0);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  GameSaves saves(data.string());
  LoadEverything(data, saves);
  saves.SaveCarCollectJsonData();
  saves.SaveAchievementJsonData();
  saves.SaveCheckPointJsonData();
  Global* g = Global::Instance();
  const size_t cars = g->CarCollectDataList.size(), achievements = g->AchievementClassList.size(),
               levels = g->CheckPointClssList.size();
  ASSERT_GT(cars, 0u);
  ASSERT_GT(levels, 0u);

  std::mt19937 rng(20261223);
  // Fewer under AddressSanitizer, where every start of the game takes a second or more.
  constexpr int kKills = SKID_UNDER_ASAN ? 60 : 300;
  int duringWrite = 0, lastDiamond = -1;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      SaveForever(data, static_cast<unsigned>(k), done[1]);
    }
    ::close(done[1]);
    // Some rounds of saves (none: a kill during the child's own start), then a moment within
    // the next round.
    const int rounds = static_cast<int>(rng() % 4);
    char byte;
    for (int i = 0; i < rounds; ++i) ASSERT_EQ(::read(done[0], &byte, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
    ::kill(child, SIGKILL);
    ::close(done[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    duringWrite += TemporaryFiles(data) > 0 ? 1 : 0;
    ExpectWhole(data, cars, achievements, levels);
    PlayerPrefs::Open((data / "prefs.json").string());
    const int diamond = PlayerPrefs::GetInt("diamond", -1);
    // A finished round saved the preferences: its progress is on disk, whatever came after.
    if (rounds > 0) {
      EXPECT_GT(diamond, lastDiamond) << "a finished save was lost";
    }
    EXPECT_GE(diamond, lastDiamond) << "a kill took saved progress back";
    lastDiamond = diamond;
    PlayerPrefs::Close();

    // The next start, every tenth time the whole game, else its loader.
    if (k % 10 == 9) {
      GameRun r = RunGame("--headless --frames 5 --data-dir " + QuoteArg(data.string()), dir / "err.txt");
      ASSERT_EQ(r.exitCode, 0) << Text(dir / "err.txt");
      EXPECT_EQ(TemporaryFiles(data), 0) << "the start left unfinished writes behind";
      lastDiamond = -1;  // the game's own start may rewrite the preferences
    } else {
      engine::LogCapture log;
      LoadEverything(data, saves);
      EXPECT_EQ(log.Count("is broken"), 0);
      engine::RemoveStaleTemporaryFiles(data.string());  // as the game's start does
    }
    ASSERT_FALSE(AnySetAside(data));
  }
  std::printf("%d kills, %d landed during a write (a temporary file was left), 0 files damaged\n", kKills,
              duringWrite);
  ::testing::Test::RecordProperty("killsDuringWrite", duringWrite);
  engine::DataWrites::Reset();
  fs::remove_all(dir);
}

// The game itself, killed during its start, which writes the preference defaults, the device
// identifier and (a save one car short of the shipped catalogue forces it) the car save.
TEST(Kill, TheGameKilledDuringItsStartLeavesAFolderThatStartsClean) {
  const fs::path dir = FreshDir("killgame"), data = dir / "data";
  fs::create_directories(data);
  auto shipped = nlohmann::json::parse(Text(fs::path(kAssets) / "Configure" / "CarCollectJson.json"));
  shipped.erase(shipped.size() - 1);
  std::mt19937 rng(7);
  constexpr int kKills = SKID_UNDER_ASAN ? 15 : 60;
  int duringWrite = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    std::ofstream(data / "CarCollectJson.json", std::ios::trunc) << shipped.dump();
    if (k % 2 == 0) fs::remove(data / "prefs.json");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(SKIDLINE_EXE, SKIDLINE_EXE, "--headless", "--autoplay", "--seconds", "30", "--data-dir",
              data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 250000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    duringWrite += TemporaryFiles(data) > 0 ? 1 : 0;
    if (fs::exists(data / "prefs.json")) {
      EXPECT_TRUE(nlohmann::json::parse(Text(data / "prefs.json"), nullptr, false).is_object());
    }
    EXPECT_TRUE(ReadCarDataArray(Text(data / "CarCollectJson.json")).ok);

    GameRun r = RunGame("--headless --frames 5 --data-dir " + QuoteArg(data.string()), dir / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << Text(dir / "err.txt");
    ASSERT_FALSE(AnySetAside(data));
    EXPECT_EQ(TemporaryFiles(data), 0);
  }
  std::printf("%d kills of the game, %d landed during a write\n", kKills, duringWrite);
  fs::remove_all(dir);
}

}  // namespace
