// Music is an Ogg Vorbis file the mixer streams: the clip knows its format and length from the
// file's first and last pages without decoding, and the SDL2_mixer output plays it on the music
// stream (volume, looping, pause and stop), falling back to a decoded chunk when the stream is
// already taken.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Ogg.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioVoice.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<snd::Buffer> Tone(int channels, int rate, double seconds) {
  std::vector<snd::Buffer> out(static_cast<size_t>(channels));
  const size_t n = static_cast<size_t>(std::lround(seconds * rate));
  for (int c = 0; c < channels; ++c)
    for (size_t i = 0; i < n; ++i) out[c].push_back(0.5f * static_cast<float>(std::sin(2 * 3.14159265 * (220.0 + 110 * c) * i / rate)));
  return out;
}

class StreamedClip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("skid_streamed_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    AudioClip::ClearCache();
  }
  void TearDown() override {
    audio::SetOutput(nullptr);
    AudioClip::ClearCache();
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
  }
  std::string Encode(const std::string& name, int channels, int rate, double seconds) {
    const fs::path file = dir / "Sounds" / (name + ".ogg");
    EXPECT_TRUE(snd::WriteOgg(file, Tone(channels, rate, seconds), rate, 0.3f, 7));
    return file.string();
  }
  fs::path dir;
  std::string oldRoot;
};

TEST_F(StreamedClip, FormatAndExactLengthComeFromTheFile) {
  struct Case {
    int channels, rate;
    double seconds;
  };
  for (const Case c : {Case{1, 22050, 1.0}, Case{2, 44100, 2.5}, Case{2, 44100, 0.01}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz " + std::to_string(c.seconds) + " s");
    const std::string path = Encode("tone", c.channels, c.rate, c.seconds);
    std::string error;
    const AudioClip clip = AudioClip::FromOggFile("tone", path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip.streamed());
    EXPECT_EQ(clip.streamPath(), path);
    EXPECT_TRUE(clip.data().empty());
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.frequency(), c.rate);
    EXPECT_EQ(clip.samples(), std::lround(c.seconds * c.rate));
  }
}

TEST_F(StreamedClip, LoadFindsTheOggWhenThereIsNoWav) {
  const std::string path = Encode("Space Drop - Full Loop", 2, 44100, 1.0);
  const AudioClip clip = AudioClip::Load("Sounds/Space Drop - Full Loop");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip.name(), "Space Drop - Full Loop");
  EXPECT_EQ(clip.streamPath(), path);
  EXPECT_FLOAT_EQ(clip.length(), 1.0f);
  EXPECT_EQ(AudioClip::Load("Sounds/Space Drop - Full Loop"), clip);
}

TEST_F(StreamedClip, FilesThatAreNotCompleteVorbisStreamsAreRefused) {
  std::string good;
  ASSERT_TRUE(ReadWholeFile(Encode("good", 1, 44100, 0.5), good));
  std::string notVorbis = good;
  notVorbis.replace(notVorbis.find("vorbis"), 6, "opus!!");
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"a WAV", "RIFF\x24\0\0\0WAVEfmt ", "not an Ogg file"},
      {"empty", "", "not an Ogg file"},
      {"another codec", notVorbis, "not Ogg Vorbis"},
      {"cut short", good.substr(0, good.size() / 2), "no end-of-stream page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "Sounds" / "bad.ogg";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    std::string error;
    EXPECT_FALSE(AudioClip::FromOggFile("bad", file.string(), &error));
    EXPECT_EQ(error, c.why);
  }
  std::string error;
  EXPECT_FALSE(AudioClip::FromOggFile("none", (dir / "none.ogg").string(), &error));
  EXPECT_FALSE(error.empty());
  // Through Load, a broken Ogg is one warning naming the file, and an empty clip.
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("Sounds/bad"));
  EXPECT_FALSE(AudioClip::Load("Sounds/bad"));
  EXPECT_EQ(log.Count("bad.ogg"), 1);
}

TEST_F(StreamedClip, MixerStreamsMusicAndDecodesASecondOneWhole) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOutput& out = audio::OpenDefaultOutput();
  ASSERT_STREQ(out.Name(), "sdl_mixer");
  const AudioClip race = AudioClip::FromOggFile("race", Encode("race", 2, 44100, 2.0));
  const AudioClip wind = AudioClip::FromOggFile("wind", Encode("wind", 1, 22050, 2.0));
  ASSERT_TRUE(race && wind);

  AudioVoice music;
  music.SetClip(race);
  music.SetLoop(true);
  music.SetVolume(0.25f);
  music.Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0) << "music is streamed, not held in a channel";
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  music.SetVolume(1.0f);  // a fade's steps reach the stream
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  music.Advance(3.0f);  // looped past its end: still playing
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1);

  // The stream is taken: the other loop still sounds, from a decoded chunk.
  AudioVoice other;
  other.SetClip(wind);
  other.Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);

  out.SetPaused(true);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  out.SetPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);

  music.Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  other.Stop();
  // Once free, the stream takes the next one, and a voice that lost it stops nothing.
  other.Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  music.Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  other.Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
