#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RecordingOutput.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioVoice.hpp"
#include "engine/core/Debug.hpp"

using namespace engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* key, const char* value) : key_(key) {
    if (const char* old = std::getenv(key)) old_ = old, had_ = true;
    ::setenv(key, value, 1);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(key_, old_.c_str(), 1);
    else ::unsetenv(key_);
  }

 private:
  const char* key_;
  std::string old_;
  bool had_ = false;
};

class SdlMixerOutputTest : public ::testing::Test {
 protected:
  void TearDown() override { audio::SetOutput(nullptr); }
};

TEST_F(SdlMixerOutputTest, DummyDeviceRendersAndStopsVoices) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioOutput& out = audio::OpenDefaultOutput();
  ASSERT_STREQ(out.Name(), "sdl_mixer");
  EXPECT_TRUE(out.HasDevice());

  // A 22050 Hz mono clip exercises the conversion to the device's format.
  std::vector<int16_t> pcm(22050 * 2, 0);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  const AudioClip clip = AudioClip::FromPcm16("tone", pcm, 1, 22050);
  const AudioOutput::Voice a = out.Start(clip, true, 0.5f);
  const AudioOutput::Voice b = out.Start(clip, false, 1.0f);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(out.IsSounding(a));
  EXPECT_TRUE(out.IsSounding(b));
  out.SetVolume(a, 0.1f);
  out.Stop(a);
  EXPECT_FALSE(out.IsSounding(a));
  EXPECT_TRUE(out.IsSounding(b));
  out.Stop(a);  // twice is harmless
  out.StopAll();
  EXPECT_FALSE(out.IsSounding(b));
  EXPECT_EQ(out.Start(AudioClip{}, false, 1.0f), 0u);
}

// What a channel plays is the clip in the device's format: a mono clip at the device's rate
// has each sample twice, a clip already in the device's format is played as it is, and one at
// another rate is resampled to about the device's length.
TEST_F(SdlMixerOutputTest, ChunksHoldTheClipInTheDevicesFormat) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioOutput& out = audio::OpenDefaultOutput();
  ASSERT_TRUE(out.HasDevice());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  ASSERT_EQ(format, AUDIO_S16SYS);
  ASSERT_EQ(channels, 2);
  const struct {
    int channels, frequency;
  } cases[] = {{1, rate}, {2, rate}, {1, rate / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channel(s) at " + std::to_string(c.frequency) + " Hz");
    const size_t frames = 4410;
    std::vector<int16_t> pcm(frames * c.channels);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
    const AudioClip clip = AudioClip::FromPcm16("clip", pcm, c.channels, c.frequency);
    const AudioOutput::Voice v = out.Start(clip, true, 1.0f);
    ASSERT_NE(v, 0u);
    const Mix_Chunk* chunk = nullptr;
    for (int ch = 0; ch < Mix_AllocateChannels(-1) && !chunk; ++ch)
      if (Mix_Playing(ch)) chunk = Mix_GetChunk(ch);
    ASSERT_NE(chunk, nullptr);
    const auto* played = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t samples = chunk->alen / sizeof(int16_t);
    if (c.frequency == rate) {
      ASSERT_EQ(samples, frames * 2);
      for (size_t i = 0; i < samples; ++i)
        ASSERT_EQ(played[i], c.channels == 2 ? pcm[i] : pcm[i / 2]) << "sample " << i;
    } else {
      EXPECT_NEAR(static_cast<double>(samples), frames * 2.0 * rate / c.frequency, 64.0);
    }
    out.Stop(v);
  }
}

TEST_F(SdlMixerOutputTest, VoicesDriveMixerChannels) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(audio::OpenDefaultOutput().HasDevice());
  AudioVoice a, b;
  a.SetClip(audio_test::TestClip("a", 5.0));
  b.SetClip(audio_test::TestClip("b", 5.0));
  a.Play();
  b.Play();
  EXPECT_EQ(Mix_Playing(-1), 2);
  a.SetVolume(0.5f);
  int halfVolume = 0;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch) && Mix_Volume(ch, -1) == MIX_MAX_VOLUME / 2) ++halfVolume;
  EXPECT_EQ(halfVolume, 1);
  a.Stop();
  EXPECT_EQ(Mix_Playing(-1), 1);
  // The voice's clock decides: at its end the device stops too, whatever it has played so far.
  b.Advance(5.0f);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerOutputTest, MoreVoicesThanChannelsStillKeepTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioOutput& out = audio::OpenDefaultOutput();
  ASSERT_TRUE(out.HasDevice());
  const AudioClip clip = audio_test::TestClip("a", 1.0);
  std::vector<AudioVoice> voices(Mix_AllocateChannels(-1) + 1);
  for (AudioVoice& v : voices) {
    v.SetClip(clip);
    v.SetLoop(true);
    v.Play();
  }
  EXPECT_EQ(Mix_Playing(-1), Mix_AllocateChannels(-1));
  for (AudioVoice& v : voices) {
    v.Advance(0.5f);
    EXPECT_TRUE(v.isPlaying());
  }
  voices.clear();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerOutputTest, NoDeviceFallsBackToSilenceWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  AudioOutput& out = audio::OpenDefaultOutput();
  EXPECT_STREQ(out.Name(), "null");
  EXPECT_FALSE(out.HasDevice());
  EXPECT_EQ(log.Count("no sound device"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  // Everything else still works.
  AudioVoice v;
  v.SetClip(audio_test::TestClip("a", 0.5));
  v.Play();
  EXPECT_TRUE(v.isPlaying());
}

// Opened on its own thread and taken, the output is what OpenDefaultOutput() would have made
// current: the mixer on a device, or silence and the one log line without one.
TEST_F(SdlMixerOutputTest, AnOutputOpenedAlongsideIsTheCurrentOneOnceTaken) {
  const struct {
    const char* driver;
    const char* name;
    int logLines;
  } cases[] = {{"dummy", "sdl_mixer", 0}, {"no-such-driver", "null", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    LogCapture log;
    audio::OutputOpening opening;
    AudioOutput& out = opening.Take();
    EXPECT_EQ(&out, &audio::Output());
    EXPECT_STREQ(out.Name(), c.name);
    EXPECT_EQ(log.Count("no sound device"), c.logLines);
    EXPECT_EQ(&opening.Take(), &audio::Output());  // once: a second take opens nothing
    EXPECT_EQ(static_cast<int>(log.Lines().size()), c.logLines);
    AudioVoice v;
    v.SetClip(audio_test::TestClip("a", 0.5));
    v.Play();
    EXPECT_TRUE(v.isPlaying());
    if (out.HasDevice()) {
      EXPECT_EQ(Mix_Playing(-1), 1);
    }
    v.Stop();
    audio::SetOutput(nullptr);
  }
}

}  // namespace
