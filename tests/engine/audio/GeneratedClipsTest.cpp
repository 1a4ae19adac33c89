// Checks the clips the build synthesises: every name the game asks for is there as 44.1 kHz Ogg
// Vorbis (effects decoded into memory, music streamed, so never decoded whole by the game), is
// audible, never clips, and starts and ends without a click (music loops instead join seamlessly
// end to start, as decoded); an effect decodes to exactly what its recipe made, closely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include "Recipes.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"

using namespace engine;

namespace {

// The game's sound table, written out independently of the generator's own list.
const char* const kClips[] = {
    "1_按键音_Button_4",
    "2_获得大量钻石Game Sweep",
    "3_Computer Calculation Notificaiton 5改装和切换 (4)",
    "4_机器改装Wav_MovementMechanism7 (20)",
    "5_车灯开启瞬间Select Robot 3 (5)",
    "6_车灯开启瞬间Select Robot 3 (2)",
    "6_2发动启动Sick Deep Bass Power Up (2)",
    "7_通用按键音Choose Plan Button",
    "8_机器改装Wav_MovementMechanism7 (19)",
    "9_倒计时Hollow Bell Notification",
    "10_结算成功-Stinger 14",
    "12_结算失败Stinger 15",
    "14_拾取桃心3Game Notification 82",
    "15_2倒计时后车出发Trailer Air Rise",
    "16_机器改装Wav_MovementMechanism7 (15)",
    "17_combo瞬间1Robotic Servo Notifcation",
    "18_COMBO-Noir Blvd - OUTRO",
    "19_拾取桃心Airy Bell Notification",
    "20_无尽模式过关的音效Plasma Whoosh 2",
    "21_skip-Level Unlock or key",
    "22_分步通关界面Game Win Orchestra 2 (3)",
    "23_piaoyi (1)", "23_piaoyi (2)", "23_piaoyi (3)", "23_piaoyi (4)", "23_piaoyi (5)",
    "23_piaoyi (6)", "23_piaoyi (7)", "23_piaoyi (8)", "23_piaoyi (9)",
    "60-爆炸Wav_PhotonicWeapon",
    "28_背景音loopDistant Creepy Wind (4)",
    "Space Drop - Full Loop",
    "Loop end",
    "Loop Start",
};
const std::string kWind = "28_背景音loopDistant Creepy Wind (4)";
const std::string kRace = "Space Drop - Full Loop";

bool IsLoop(const std::string& name) { return name == kWind || name == kRace; }

std::string AssetsDir() {
  const char* dir = std::getenv("SKID_ASSETS");
  return dir ? dir : BUILD_ASSETS_DIR;  // run by hand, outside ctest
}

// Samples of one channel (the first) as floats in [-1, 1]; a streamed clip is decoded from its
// file here, as the mixer would.
std::vector<double> Channel(const AudioClip& clip, int ch = 0) {
  std::vector<double> out;
  if (clip.streamed()) {
    OggVorbis_File vf;
    if (ov_fopen(clip.streamPath().c_str(), &vf) != 0) return out;
    float** pcm = nullptr;
    int section = 0;
    for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0;)
      for (long i = 0; i < n; ++i) out.push_back(pcm[ch][i]);
    ov_clear(&vf);
    return out;
  }
  const auto& pcm = clip.data();
  out.resize(pcm.size() / static_cast<size_t>(clip.channels()));
  for (size_t i = 0; i < out.size(); ++i) out[i] = pcm[i * clip.channels() + ch] / 32768.0;
  return out;
}

double Rms(const std::vector<double>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

class GeneratedClips : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoot(AssetsDir()); }
};

TEST_F(GeneratedClips, EveryClipIsAnAudibleCleanOgg) {
  for (const std::string name : kClips) {
    SCOPED_TRACE(name);
    std::string bytes;
    EXPECT_FALSE(std::filesystem::exists(Resources::FilePath("Sounds/" + name, ".wav"))) << "a WAV beside the Ogg";
    ASSERT_TRUE(ReadWholeFile(Resources::FilePath("Sounds/" + name, ".ogg"), bytes)) << "missing";
    EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0);

    const AudioClip clip = AudioClip::Load("Sounds/" + name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip.name(), name);
    EXPECT_EQ(clip.streamed(), IsLoop(name));
    EXPECT_EQ(clip.frequency(), 44100);
    EXPECT_TRUE(clip.channels() == 1 || clip.channels() == 2);
    for (int ch = 0; ch < clip.channels(); ++ch) {
      const std::vector<double> x = Channel(clip, ch);
      // The length read from the stream's last page is what decoding gives.
      ASSERT_EQ(x.size(), static_cast<size_t>(clip.samples()));
      ASSERT_GT(x.size(), 441u);
      EXPECT_GT(Rms(x, 0, x.size()), 0.03) << "too quiet";
      double peak = 0;
      for (double s : x) peak = std::max(peak, std::abs(s));
      EXPECT_LT(peak, 0.95) << "too close to full scale";
      EXPECT_GT(peak, 0.2);
      if (!IsLoop(name)) {
        EXPECT_LT(std::abs(x.front()), 0.002);
        EXPECT_LT(std::abs(x.back()), 0.002);
        // The last few milliseconds fade out rather than stop dead.
        const size_t tail = 44;  // 1 ms
        EXPECT_LT(Rms(x, x.size() - tail, x.size()), 0.01);
        EXPECT_LT(Rms(x, 0, tail), 0.05);
      } else {
        // End to start must be no bigger a step than the music takes anyway.
        std::vector<double> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const double p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(x.front() - x.back()), std::max(p99, 0.005));
        // And the level just before the seam is like the level just after it.
        const size_t w = 4410;
        const double before = Rms(x, x.size() - w, x.size()), after = Rms(x, 0, w);
        EXPECT_LT(std::abs(before - after), 0.5 * std::max(before, after) + 0.02);
      }
    }
  }
}

TEST_F(GeneratedClips, EffectsDecodeToTheirRecipe) {
  int effects = 0;
  for (const snd::Recipe& r : snd::Recipes()) {
    if (r.loop) continue;
    SCOPED_TRACE(r.name);
    ++effects;
    const std::vector<snd::Buffer> made = snd::Render(r);
    const AudioClip clip = AudioClip::Load("Sounds/" + r.name);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip.streamed());
    EXPECT_EQ(clip.frequency(), snd::kRate);
    ASSERT_EQ(clip.channels(), static_cast<int>(made.size()));
    EXPECT_EQ(clip.samples(), static_cast<int>(made[0].size()));
    // Every frame is there, not just the length the file claims.
    ASSERT_EQ(clip.data().size(), made.size() * made[0].size());
    for (int ch = 0; ch < clip.channels(); ++ch) {
      const std::vector<double> x = Channel(clip, ch);
      const snd::Buffer& want = made[static_cast<size_t>(ch)];
      double peak = 0, wantPeak = 0, sum = 0, wantSum = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        peak = std::max(peak, std::abs(x[i]));
        wantPeak = std::max(wantPeak, static_cast<double>(std::abs(want[i])));
        sum += x[i] * x[i];
        wantSum += static_cast<double>(want[i]) * want[i];
      }
      // Lossy, but the level and the loudest attack stay where the recipe put them.
      EXPECT_NEAR(20 * std::log10(peak / wantPeak), 0.0, 0.75) << "peak, dB";
      EXPECT_NEAR(10 * std::log10(sum / wantSum), 0.0, 0.5) << "RMS, dB";
    }
  }
  EXPECT_GT(effects, 0);
}

TEST_F(GeneratedClips, LoopsAreLongEnoughToRepeat) {
  const AudioClip wind = AudioClip::Load("Sounds/" + kWind);
  const AudioClip race = AudioClip::Load("Sounds/" + kRace);
  EXPECT_GE(wind.length(), 8.0f);
  EXPECT_GE(race.length(), 8.0f);
  EXPECT_LE(race.length(), 16.0f);
  EXPECT_EQ(race.channels(), 2);
}

TEST_F(GeneratedClips, TheNineDriftSoundsDiffer) {
  // Two squeals sound alike when they last as long and sit at the same pitch (zero crossings
  // per second): a recipe repeated with only a new noise seed would be caught here.
  struct Print {
    double seconds, crossings;
  };
  std::vector<Print> prints;
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "23_piaoyi (" + std::to_string(i) + ")";
    SCOPED_TRACE(name);
    const AudioClip clip = AudioClip::Load("Sounds/" + name);
    ASSERT_TRUE(clip);
    EXPECT_GE(clip.length(), 0.55f);
    EXPECT_LE(clip.length(), 1.25f);
    const std::vector<double> x = Channel(clip);
    int crossings = 0;
    for (size_t k = 1; k < x.size(); ++k) crossings += (x[k - 1] < 0) != (x[k] < 0);
    prints.push_back({clip.length(), crossings / static_cast<double>(clip.length())});
  }
  for (size_t a = 0; a < prints.size(); ++a) {
    for (size_t b = a + 1; b < prints.size(); ++b) {
      const Print &p = prints[a], &q = prints[b];
      const bool sameLength = std::abs(p.seconds - q.seconds) < 0.03;
      const bool samePitch = std::abs(p.crossings - q.crossings) < 0.04 * std::max(p.crossings, q.crossings);
      EXPECT_FALSE(sameLength && samePitch) << "23_piaoyi (" << a + 1 << ") and (" << b + 1 << ") sound alike";
    }
  }
}

TEST_F(GeneratedClips, GeneratorIsDeterministic) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("skid_soundgen_" + std::to_string(::getpid()));
  const std::string cmd = std::string("\"") + SOUNDGEN_EXE + "\" \"" + (dir / "Sounds").string() + "\" \"" +
                          (dir / "stamp").string() + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string stamp;
  ASSERT_TRUE(ReadWholeFile((dir / "stamp").string(), stamp));
  // The stamp names every file written; each matches the build's copy byte for byte.
  std::istringstream lines(stamp);
  int files = 0;
  for (std::string file; std::getline(lines, file);) {
    SCOPED_TRACE(file);
    std::string fresh, built;
    ASSERT_TRUE(ReadWholeFile((dir / "Sounds" / file).string(), fresh));
    ASSERT_TRUE(ReadWholeFile(AssetsDir() + "/Sounds/" + file, built));
    EXPECT_TRUE(fresh == built);
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(std::size(kClips)));
  fs::remove_all(dir);
}

}  // namespace
