// Ogg Vorbis clips. Music is a file the mixer streams: the clip knows its format and length from
// the file's first and last pages without decoding, and the SDL2_mixer output plays it on the
// music stream (volume, looping, pause and stop), falling back to a decoded chunk when the stream
// is already taken. An effect is decoded whole into memory, held to the format and length its
// pages give, by preload workers or when first read.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <ogg/ogg.h>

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

// Where each page of an Ogg file starts and how long it is.
std::vector<std::pair<size_t, size_t>> Pages(const std::string& bytes) {
  std::vector<std::pair<size_t, size_t>> pages;
  for (size_t at = 0; at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0;) {
    const auto segments = static_cast<unsigned char>(bytes[at + 26]);
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(bytes[at + 27 + i]);
    pages.emplace_back(at, size);
    at += size;
  }
  return pages;
}

// The file with one byte of a page in the middle changed: that page fails its checksum.
std::string Corrupted(std::string bytes) {
  const auto pages = Pages(bytes);
  const auto [at, size] = pages[pages.size() / 2];
  bytes[at + size - 10] ^= 0x55;
  return bytes;
}

// The file with its last page claiming `more` frames beyond what it holds, checksum mended.
std::string LongerClaimed(std::string bytes, int64_t more) {
  const auto [at, size] = Pages(bytes).back();
  auto* page = reinterpret_cast<unsigned char*>(bytes.data() + at);
  int64_t granule = 0;
  for (int i = 7; i >= 0; --i) granule = (granule << 8) | page[6 + i];
  granule += more;
  for (int i = 0; i < 8; ++i) page[6 + i] = static_cast<unsigned char>(granule >> (8 * i));
  const long header = 27 + page[26];
  ogg_page og{page, header, page + header, static_cast<long>(size) - header};
  ogg_page_checksum_set(&og);
  return bytes;
}

class OggClip : public ::testing::Test {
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
  std::string EncodedBytes(const std::string& name, int channels, int rate, double seconds) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(Encode(name, channels, rate, seconds), bytes));
    return bytes;
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / "Sounds" / (name + ".ogg"), std::ios::binary | std::ios::trunc) << bytes;
  }
  fs::path dir;
  std::string oldRoot;
};

TEST_F(OggClip, FormatExactLengthAndSamplesComeFromTheFile) {
  struct Case {
    int channels, rate;
    double seconds;
  };
  for (const Case c : {Case{1, 22050, 1.0}, Case{2, 44100, 2.5}, Case{2, 44100, 0.01}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz " + std::to_string(c.seconds) + " s");
    AudioClip::ClearCache();
    const std::string path = Encode("fx", c.channels, c.rate, c.seconds);
    const long frames = std::lround(c.seconds * c.rate);
    // To be streamed: only the first and last pages are read.
    std::string error;
    const AudioClip streamed = AudioClip::FromOggFile("fx", path, &error);
    ASSERT_TRUE(streamed) << error;
    EXPECT_TRUE(streamed.streamed());
    EXPECT_EQ(streamed.streamPath(), path);
    EXPECT_TRUE(streamed.data().empty());
    EXPECT_EQ(streamed.channels(), c.channels);
    EXPECT_EQ(streamed.frequency(), c.rate);
    EXPECT_EQ(streamed.samples(), frames);

    // Decoded whole: every frame, each channel carrying its own tone, in order (lossy, so only
    // close).
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const AudioClip clip = AudioClip::FromOgg("fx", bytes, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip.streamed());
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.frequency(), c.rate);
    EXPECT_EQ(clip.samples(), frames);
    ASSERT_EQ(clip.data().size(), static_cast<size_t>(frames * c.channels));
    const std::vector<snd::Buffer> tone = Tone(c.channels, c.rate, c.seconds);
    for (int ch = 0; ch < c.channels; ++ch) {
      double error2 = 0;
      for (long i = 0; i < frames; ++i) {
        const double d = clip.data()[static_cast<size_t>(i * c.channels + ch)] / 32768.0 - tone[ch][i];
        error2 += d * d;
      }
      EXPECT_LT(std::sqrt(error2 / frames), 0.05) << "channel " << ch;
    }
    // Load knows the format and length before decoding, and decodes the same samples.
    const AudioClip loaded = AudioClip::Load("Sounds/fx");
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded.streamed());
    EXPECT_EQ(loaded.samples(), frames);
    EXPECT_EQ(loaded.channels(), c.channels);
    EXPECT_EQ(loaded.data(), clip.data());
  }
}

TEST_F(OggClip, LoadFindsTheOggWhenThereIsNoWavAndStreamsOnlyLongOnes) {
  const double longer = AudioClip::kHeldSeconds + 0.5;
  const std::string music = Encode("Space Drop - Full Loop", 1, 22050, longer);
  Encode("23_piaoyi (3)", 2, 44100, 1.0);
  const AudioClip clip = AudioClip::Load("Sounds/Space Drop - Full Loop");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip.name(), "Space Drop - Full Loop");
  EXPECT_TRUE(clip.streamed());
  EXPECT_EQ(clip.streamPath(), music);
  EXPECT_TRUE(clip.data().empty());
  EXPECT_FLOAT_EQ(clip.length(), static_cast<float>(longer));
  EXPECT_EQ(AudioClip::Load("Sounds/Space Drop - Full Loop"), clip);

  const AudioClip effect = AudioClip::Load("Sounds/23_piaoyi (3)");
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect.name(), "23_piaoyi (3)");
  EXPECT_FALSE(effect.streamed());
  EXPECT_EQ(effect.samples(), 44100);
  EXPECT_EQ(effect.data().size(), 2u * 44100);
}

TEST_F(OggClip, PreloadDecodesEveryHeldClipOnWorkers) {
  Encode("a", 1, 44100, 0.5);
  Encode("b", 2, 22050, 1.5);
  Encode("music", 1, 22050, AudioClip::kHeldSeconds + 1.0);
  Put("damaged", Corrupted(EncodedBytes("damaged", 1, 44100, 3.0)));
  LogCapture log;
  AudioClip::Preload("Sounds");
  // Asked for while the workers may still be at it: the same clip, its samples complete.
  const AudioClip b = AudioClip::Load("Sounds/b");
  ASSERT_EQ(b.data().size(), 2u * 33075);
  EXPECT_EQ(AudioClip::Load("Sounds/b"), b);
  EXPECT_TRUE(AudioClip::Load("Sounds/music").streamed());
  AudioClip::ClearCache();  // waits for the workers
  // Nobody read the damaged clip's samples: a worker decoded it.
  EXPECT_EQ(log.Count("damaged.ogg: the stream is damaged"), 1);
  AudioClip::Preload("no such folder");
  AudioClip::ClearCache();
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(OggClip, FilesThatAreNotCompleteVorbisStreamsAreRefused) {
  const std::string good = EncodedBytes("good", 1, 44100, 3.0);
  ASSERT_GE(Pages(good).size(), 4u) << "the damage below needs an audio page before the last";
  std::string notVorbis = good;
  notVorbis.replace(notVorbis.find("vorbis"), 6, "opus!!");
  struct Case {
    const char* what;
    std::string bytes;
    const char* streamWhy;  // nullptr: the first and last pages look right
    const char* decodeWhy;  // how the reason starts
  };
  const Case cases[] = {
      {"a WAV", "RIFF\x24\0\0\0WAVEfmt ", "not an Ogg file", "not an Ogg file"},
      {"empty", "", "not an Ogg file", "not an Ogg file"},
      {"another codec", notVorbis, "not Ogg Vorbis", "not Ogg Vorbis"},
      {"cut short", good.substr(0, good.size() / 2), "no end-of-stream page", "no end-of-stream page"},
      {"a page corrupted in the middle", Corrupted(good), nullptr, "the stream is damaged: data is missing or corrupt"},
      // How many frames the decoder gives depends on its last block.
      {"last page promising more than there is", LongerClaimed(good, 5000), nullptr, "cut short: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "Sounds" / "bad.ogg";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    std::string error;
    EXPECT_EQ(static_cast<bool>(AudioClip::FromOggFile("bad", file.string(), &error)), c.streamWhy == nullptr);
    if (c.streamWhy) {
      EXPECT_EQ(error, c.streamWhy);
    }
    error.clear();
    EXPECT_FALSE(AudioClip::FromOgg("bad", c.bytes, &error));
    EXPECT_EQ(error.substr(0, std::string_view(c.decodeWhy).size()), c.decodeWhy) << error;
  }
  std::string error;
  AudioClip::FromOgg("bad", LongerClaimed(good, 5000), &error);
  EXPECT_NE(error.find(" of the 137300 frames its last page gives"), std::string::npos) << error;
  EXPECT_FALSE(AudioClip::FromOggFile("none", (dir / "none.ogg").string(), &error));
  EXPECT_FALSE(error.empty());

  // Through Load, a broken Ogg is one warning naming the file, and an empty clip; damage found
  // only by decoding leaves the clip its length but no samples.
  Put("bad", good.substr(0, good.size() / 2));
  Put("damaged", Corrupted(good));
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("Sounds/bad"));
  EXPECT_FALSE(AudioClip::Load("Sounds/bad"));
  EXPECT_EQ(log.Count("bad.ogg"), 1);
  const AudioClip damaged = AudioClip::Load("Sounds/damaged");
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged.samples(), 132300);
  EXPECT_TRUE(damaged.data().empty());
  EXPECT_TRUE(AudioClip::Load("Sounds/damaged").data().empty());
  EXPECT_EQ(log.Count("damaged.ogg: the stream is damaged"), 1);
}

TEST_F(OggClip, MixerPlaysAHeldEffectOnAChannelAndADamagedOneSilently) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_STREQ(audio::OpenDefaultOutput().Name(), "sdl_mixer");
  Encode("fx", 1, 44100, 1.0);
  Put("damaged", Corrupted(EncodedBytes("damaged", 1, 44100, 3.0)));
  AudioVoice fx, damaged;
  fx.SetClip(AudioClip::Load("Sounds/fx"));
  fx.Play();
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  damaged.SetClip(AudioClip::Load("Sounds/damaged"));
  damaged.Play();
  EXPECT_TRUE(damaged.isPlaying()) << "it keeps time for its length";
  EXPECT_EQ(Mix_Playing(-1), 1) << "but nothing is heard";
}

// What a channel plays is the one copy of an effect's samples kept: converted to the device's
// format and exactly as long, the clip's own let go (and read from the file again if asked for);
// a clip already in the device's format is played from its own samples.
TEST_F(OggClip, MixerKeepsOneCopyOfAnEffectInTheDevicesFormat) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_STREQ(audio::OpenDefaultOutput().Name(), "sdl_mixer");
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  ASSERT_EQ(rate, 44100);
  ASSERT_EQ(format, AUDIO_S16SYS);
  ASSERT_EQ(channels, 2);
  Encode("mono", 1, 44100, 1.0);
  Encode("stereo", 2, 44100, 0.5);
  const AudioClip mono = AudioClip::Load("Sounds/mono"), stereo = AudioClip::Load("Sounds/stereo");
  const std::vector<int16_t> decoded = mono.data();
  ASSERT_EQ(decoded.size(), 44100u);
  auto chunkPlaying = [] {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) return Mix_GetChunk(ch);
    return static_cast<Mix_Chunk*>(nullptr);
  };

  AudioVoice voice;
  voice.SetClip(mono);
  voice.Play();
  const Mix_Chunk* chunk = chunkPlaying();
  ASSERT_NE(chunk, nullptr);
  ASSERT_EQ(chunk->alen, 44100u * 2 * sizeof(int16_t));
  const auto* frames = reinterpret_cast<const int16_t*>(chunk->abuf);
  size_t wrong = 0;
  // Both sides carry the sample (SDL's conversion goes through floats: at most one step off).
  for (size_t i = 0; i < decoded.size(); ++i)
    wrong += frames[2 * i] != frames[2 * i + 1] || std::abs(frames[2 * i] - decoded[i]) > 1;
  EXPECT_EQ(wrong, 0u);
  EXPECT_FALSE(mono.samplesHeld());
  EXPECT_EQ(mono.data(), decoded);  // read again
  voice.Stop();
  voice.Play();  // the device's copy stays: the same chunk again
  EXPECT_EQ(chunkPlaying(), chunk);
  voice.Stop();

  voice.SetClip(stereo);
  voice.Play();
  chunk = chunkPlaying();
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(reinterpret_cast<const int16_t*>(chunk->abuf), stereo.data().data());
  EXPECT_EQ(chunk->alen, stereo.data().size() * sizeof(int16_t));
  EXPECT_TRUE(stereo.samplesHeld());
}

TEST_F(OggClip, MixerStreamsMusicAndDecodesASecondOneWhole) {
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
