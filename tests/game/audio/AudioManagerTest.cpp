/*
 * Runs the audio manager in a small engine world of its own, with generated WAV files and
 * preferences in a temporary folder. The tests start and stop sounds and background music, step
 * the engine by frames of 1/60 s, and then read source state, volume and callbacks. Fades and clip
 * endings depend on those steps, so frame counts stand for time: 60 frames are one second. Engine,
 * preferences, clip cache, resource root and device services are global, which is why the fixture
 * sets them up before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "audio/AudioManager.hpp"
#include "core/PrefsTags.hpp"
#include "engine/core/Core.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const fs::path& file, float seconds) {
  const int rate = 8000;
  const int n = static_cast<int>(seconds * rate);
  std::vector<int16_t> pcm(static_cast<size_t>(n));
  // A square wave with a period of 20 samples, which at 8000 samples a second is 400 Hz.
  for (int i = 0; i < n; ++i) pcm[static_cast<size_t>(i)] = static_cast<int16_t>((i % 20 < 10) ? 3000 : -3000);
  // Writes the integer's bytes in memory order, which fits the little-endian WAV format on a
  // little-endian machine.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  // The size of everything after this field: 36 header bytes plus two bytes a sample. Half a
  // second has 4000 samples, giving 8036.
  u32(o, 36 + n * 2);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, rate);
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, n * 2);
  o.write(reinterpret_cast<const char*>(pcm.data()), n * 2);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("skid_audio_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "Sounds");
    fs::create_directories(dir / "data");
    WriteWav(dir / "assets/Sounds/23_piaoyi (3).wav", 0.5f);
    WriteWav(dir / "assets/Sounds/23_piaoyi (5).wav", 0.5f);
    WriteWav(dir / "assets/Sounds/1_按键音_Button_4.wav", 0.1f);
    WriteWav(dir / "assets" / "Sounds" / (SoundName::BGM_UI + ".wav"), 2.0f);
    // The root must be set and the cache emptied before the clip is loaded below, or a clip from
    // an earlier test's folder could be used.
    Resources::SetRoot((dir / "assets").string());
    AudioClip::ClearCache();
    Application::SetPersistentDataPath((dir / "data").string());
    PlayerPrefs::Open((dir / "data/prefs.json").string());
    PlayerPrefs::SetInt(PrefsTags::setting_Music, 1);
    PlayerPrefs::SetInt(PrefsTags::setting_Vibrate, 1);
    Engine::Get().Init();
    GameObject* host = GameObject::Create("AudioManager");
    GameObject* ui = GameObject::Create("UIBGM", host->transform());
    auto* uiSrc = ui->AddComponent<AudioSource>();
    // Keeps the music silent until a test starts it.
    uiSrc->playOnAwake = false;
    uiSrc->loop = true;
    uiSrc->clip = AudioClip::Load("Sounds/" + SoundName::BGM_UI);
    am = host->AddComponent<AudioManager>();
    am->audioSource_UI_BGM = uiSrc;  // as the scene entry would set it
    // The first frame comes only after the source is assigned, so the manager's first update
    // already sees it.
    Engine::Get().Frame(1.0f / 60.0f);
  }
  void TearDown() override {
    // The engine goes down first, while preferences, clips and files still exist for objects being
    // destroyed.
    Engine::Get().Shutdown();
    PlayerPrefs::Close();
    AudioClip::ClearCache();
    Resources::SetRoot("assets");
    // Drops services installed by a test, so that the next one does not inherit them.
    DeviceServices::Set(nullptr);
    fs::remove_all(dir);
  }
  void Frames(int n) { Engine::Get().Step(1.0f / 60.0f, n); }
  fs::path dir;
  AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, MusicOffSilencesEffectsAndFadeIns) {
  PlayerPrefs::SetInt(PrefsTags::setting_Music, 0);
  am->audioSource_UI_BGM->Stop();
  am->PlaySound(SoundName::normal_Btn);
  EXPECT_TRUE(am->Sound.empty());  // no source is even created
  bool called = false;
  am->OnMyPlayBGM(SoundName::BGM_UI, [&] { called = true; });
  // Two seconds, longer than the one-second fade, so a callback that was merely late would show.
  Frames(120);
  EXPECT_FALSE(called);
  EXPECT_FALSE(am->audioSource_UI_BGM->isPlaying());
  bool stopped = false;
  am->OnMyStopBGM(SoundName::BGM_UI, [&] { stopped = true; });  // silent source: at once
  EXPECT_TRUE(stopped);
}

TEST_F(AudioManagerTest, DriftSoundNeverStartsOverAnother) {
  am->PlaySound(SoundName::piaoyi_5);
  ASSERT_TRUE(am->Sound[SoundName::piaoyi_5]->isPlaying());
  am->PlaySound(SoundName::piaoyi_3);
  Frames(1);
  EXPECT_FALSE(am->Sound[SoundName::piaoyi_3]->isPlaying());
  EXPECT_TRUE(am->IsThroughSoundPlaying());
  // 40 frames are about 0.67 s, enough for the 0.5 s clip to run out.
  Frames(40);  // the first has ended (0.5 s)
  EXPECT_FALSE(am->IsThroughSoundPlaying());
  am->PlaySound(SoundName::piaoyi_3);
  EXPECT_TRUE(am->Sound[SoundName::piaoyi_3]->isPlaying());
  // audioSource follows the drift sound that was last allowed to start.
  EXPECT_EQ(am->audioSource, am->Sound[SoundName::piaoyi_3]);
}

TEST_F(AudioManagerTest, FadeInReachesOneOnTheFrameItsTimerPassesOneSecond) {
  AudioSource* ui = am->audioSource_UI_BGM.Get();
  ui->Stop();
  bool done = false;
  am->OnMyPlayBGM(SoundName::BGM_UI, [&] { done = true; });
  EXPECT_TRUE(ui->isPlaying());
  float previous = ui->volume;
  int frames = 0;
  float afterHalfSecond = 0.0f;
  // The limit of 200 frames ends the loop if the action never comes.
  while (!done && frames < 200) {
    Frames(1);
    ++frames;
    EXPECT_GE(ui->volume, previous);
    EXPECT_LE(ui->volume, 1.0f);
    previous = ui->volume;
    if (frames == 30) afterHalfSecond = ui->volume;
  }
  // Half a second in, a linear fade would be near 0.5.
  EXPECT_GT(afterHalfSecond, 0.99f);  // rises quickly at first
  // Frame times of 1/60 s: the timer passes 1 s on the 61st step, the action follows a frame later.
  EXPECT_GE(frames, 61);
  EXPECT_LE(frames, 63);
  EXPECT_EQ(ui->volume, 1.0f);
}

// No frame runs between the call and the checks, so the action must be called inside OnMyPlayBGM
// itself. The unchanged 0.4 shows that no fade was started.
TEST_F(AudioManagerTest, AlreadyPlayingTrackCallsActionAtOnceAndKeepsVolume) {
  AudioSource* ui = am->audioSource_UI_BGM.Get();
  ui->Play();
  ui->volume = 0.4f;
  bool done = false;
  am->OnMyPlayBGM(SoundName::BGM_UI, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(ui->volume, 0.4f);
}

// The two failures treat the caller differently: an unknown name logs and still calls the action,
// while a known track without a source logs and does not. The fixture assigns only the UI source,
// which leaves the game track without one.
TEST_F(AudioManagerTest, BadNamesAndMissingSources) {
  struct Case {
    std::string name;
    bool play;
    const char* log;
    bool actionCalled;
  } cases[] = {
      {"nope", true, "错误！！！错误的BGM名称", true},
      {"", false, "错误！！！错误的BGM名称", true},
      {SoundName::BGM_Game, true, "GAMEBGM空了空了", false},
      {SoundName::BGM_Game, false, "GAMEBGM空了空了", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + (c.play ? " play" : " stop"));
    // A new capture on each pass keeps an earlier message from satisfying this one.
    LogCapture log;
    bool called = false;
    if (c.play)
      am->OnMyPlayBGM(c.name, [&] { called = true; });
    else
      am->OnMyStopBGM(c.name, [&] { called = true; });
    EXPECT_TRUE(log.Contains(c.log));
    EXPECT_EQ(called, c.actionCalled);
  }
}

TEST_F(AudioManagerTest, FadeOutStopsTheSourceThenCallsAction) {
  AudioSource* ui = am->audioSource_UI_BGM.Get();
  ui->Play();
  bool done = false;
  am->OnMyStopBGM(SoundName::BGM_UI, [&] { done = true; });
  Frames(30);
  EXPECT_TRUE(ui->isPlaying());
  EXPECT_LT(ui->volume, 1.0f);
  // With the 30 frames before, this makes 70, or about 1.17 s, past the end of the fade.
  Frames(40);
  EXPECT_TRUE(done);
  EXPECT_FALSE(ui->isPlaying());
  EXPECT_EQ(ui->volume, 0.0f);
}

// Adds nothing of its own: the counters read below belong to DeviceServices, and a new instance
// keeps earlier tests out of them.
class CountingServices : public DeviceServices {};

TEST_F(AudioManagerTest, VibrationHonoursTheSetting) {
  DeviceServices::Set(std::make_unique<CountingServices>());
  PlayerPrefs::SetInt(PrefsTags::setting_Vibrate, 0);
  VibrateHD::MediumVibrate();
  VibrateHD::LargeVibrate();
  EXPECT_EQ(DeviceServices::Get().vibrations, 0);
  PlayerPrefs::SetInt(PrefsTags::setting_Vibrate, 1);
  VibrateHD::MediumVibrate();
  EXPECT_EQ(DeviceServices::Get().lastVibration, 55);
  VibrateHD::LargeVibrate();
  EXPECT_EQ(DeviceServices::Get().lastVibration, 85);
  VibrateHD::SmallVibrate();
  EXPECT_EQ(DeviceServices::Get().lastVibration, 35);
  // Three calls since the setting came back on, so the two refused earlier were dropped and not
  // held back for later.
  EXPECT_EQ(DeviceServices::Get().vibrations, 3);
}

}  // namespace
