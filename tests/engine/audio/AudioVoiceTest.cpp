/*
 * Tests AudioVoice without an engine: the tests advance its clock by hand and watch what it asks
 * of the audio output. The voice's clock decides when a sound ends, and the output is told to
 * start, change or stop a rendering to match. The recording output keeps stopped voices in its
 * list, so the tests can tell a restart from a continued sound. The last tests swap or remove the
 * output to show that the clock runs on regardless.
 */
#include <gtest/gtest.h>

#include "RecordingOutput.hpp"
#include "engine/audio/AudioVoice.hpp"

using namespace engine;
using audio_test::InstallRecordingOutput;
using audio_test::RecordingOutput;
using audio_test::TestClip;

namespace {

class AudioVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { out = InstallRecordingOutput(); }
  void TearDown() override { audio::SetOutput(nullptr); }
  RecordingOutput* out = nullptr;
};

// One row of the clock test: a clip, the frames fed to it, and the expected state after the last
// frame.
struct ClockCase {
  const char* what;
  double clipSeconds;
  bool loop;
  float dt;
  int frames;
  bool playing;
  float time;
};

// Reaching the length exactly ends a clip that does not loop and puts its time back to 0: 16 *
// 0.0625 = 1.0. A loop keeps the remainder: 40 * 0.0625 = 2.5 leaves 0.5, and a single frame of
// 3.25 leaves 0.25 after passing the end three times.
TEST_F(AudioVoiceTest, ClockFollowsTheFramesItIsGiven) {
  // dt values are exact binary fractions so the expected times are exact.
  const ClockCase cases[] = {
      {"one frame before the end", 1.0, false, 0.0625f, 15, true, 0.9375f},
      {"ends after its length", 1.0, false, 0.0625f, 16, false, 0.0f},
      {"one long frame past the end", 1.0, false, 5.0f, 1, false, 0.0f},
      {"a loop wraps", 1.0, true, 0.0625f, 40, true, 0.5f},
      {"a loop never ends", 0.5, true, 0.25f, 10000, true, 0.0f},
      {"a loop over a long frame", 1.0, true, 3.25f, 1, true, 0.25f},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.what);
    AudioVoice v;
    v.SetClip(TestClip("c", c.clipSeconds));
    v.SetLoop(c.loop);
    v.Play();
    // Checked before advancing, so that a voice that never started cannot pass for one that ended.
    ASSERT_TRUE(v.isPlaying());
    for (int i = 0; i < c.frames; ++i) v.Advance(c.dt);
    EXPECT_EQ(v.isPlaying(), c.playing);
    EXPECT_NEAR(v.time(), c.time, 1e-4);
  }
}

TEST_F(AudioVoiceTest, WithoutAClipNothingPlays) {
  AudioVoice v;
  v.Play();
  EXPECT_FALSE(v.isPlaying());
  // A clip without samples counts as no clip.
  v.SetClip(AudioClip::FromPcm16("empty", {}, 1, 44100));
  v.Play();
  EXPECT_FALSE(v.isPlaying());
  EXPECT_TRUE(out->voices.empty());
}

TEST_F(AudioVoiceTest, OutputRendersWhatTheVoiceSays) {
  AudioVoice v;
  v.SetClip(TestClip("bell", 0.5));
  v.SetLoop(true);
  v.SetVolume(0.5f);
  v.Play();
  ASSERT_EQ(out->Sounding(), 1);
  EXPECT_EQ(out->Latest().clip, "bell");
  EXPECT_TRUE(out->Latest().loop);
  EXPECT_FLOAT_EQ(out->Latest().volume, 0.5f);

  v.SetVolume(0.25f);
  EXPECT_FLOAT_EQ(out->Latest().volume, 0.25f);
  // Volume is clamped to 0..1, in the voice as well as in what the output receives: 3 becomes 1,
  // and -1 becomes 0.
  v.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(v.volume(), 1.0f);
  EXPECT_FLOAT_EQ(out->Latest().volume, 1.0f);
  v.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(out->Latest().volume, 0.0f);

  // Playing again restarts: the old rendering stops, one new one starts.
  v.Play();
  // Two voices recorded, the stopped one and its successor, but one sounding.
  EXPECT_EQ(out->voices.size(), 2u);
  EXPECT_EQ(out->Sounding(), 1);
  v.Stop();
  EXPECT_EQ(out->Sounding(), 0);
  EXPECT_FALSE(v.isPlaying());
}

TEST_F(AudioVoiceTest, TheEndOfTheClockEndsTheRendering) {
  AudioVoice v;
  v.SetClip(TestClip("click", 0.25));
  v.Play();
  v.Advance(0.125f);
  EXPECT_EQ(out->Sounding(), 1);
  // The second half brings the clock to 0.25, the clip's length, and the voice stops its rendering
  // without a call to Stop.
  v.Advance(0.125f);
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(out->Sounding(), 0);
}

TEST_F(AudioVoiceTest, ANewClipStopsTheOldOne) {
  AudioVoice v;
  v.SetClip(TestClip("a", 1.0));
  v.Play();
  // The stop happens within SetClip, with no Advance needed, and the new clip waits for its own
  // Play.
  v.SetClip(TestClip("b", 1.0));
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(out->Sounding(), 0);
}

TEST_F(AudioVoiceTest, ACopyTakesTheSettingsNotThePlayback) {
  AudioVoice v;
  v.SetClip(TestClip("a", 1.0));
  v.SetLoop(true);
  v.SetVolume(0.75f);
  v.Play();
  // If the copy also took over the running rendering, two voices would control one sound and
  // either could silence it.
  AudioVoice copy(v);
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.clip(), v.clip());
  EXPECT_TRUE(copy.loop());
  EXPECT_FLOAT_EQ(copy.volume(), 0.75f);
  copy.Stop();  // must not stop the original's rendering
  EXPECT_EQ(out->Sounding(), 1);
}

TEST_F(AudioVoiceTest, VoicesOfAReplacedOutputAreNotAddressedOnTheNewOne) {
  AudioVoice v;
  v.SetClip(TestClip("a", 1.0));
  v.Play();
  // The voice's rendering belongs to the first output. Passing its handle to the second could
  // change or stop an unrelated sound there, so neither the volume change nor the stop may arrive.
  RecordingOutput* second = InstallRecordingOutput();
  v.SetVolume(0.5f);
  v.Advance(0.5f);
  EXPECT_TRUE(v.isPlaying());  // the clock does not care which device there is
  v.Stop();
  EXPECT_EQ(second->stopCalls, 0);
  EXPECT_TRUE(second->voices.empty());
}

TEST(AudioVoiceNullOutput, PlaysSilentlyWithTheSameClock) {
  // With no output set, Output() still returns a usable object, one that reports no device.
  audio::SetOutput(nullptr);
  EXPECT_FALSE(audio::Output().HasDevice());
  AudioVoice v;
  v.SetClip(TestClip("a", 0.5));
  v.Play();
  v.Advance(0.25f);
  EXPECT_TRUE(v.isPlaying());
  EXPECT_FLOAT_EQ(v.time(), 0.25f);
  // 0.25 + 0.25 reaches the clip's 0.5 seconds, so it ends just as it would with a device.
  v.Advance(0.25f);
  EXPECT_FALSE(v.isPlaying());
}

}  // namespace
