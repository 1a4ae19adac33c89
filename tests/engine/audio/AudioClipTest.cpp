/*
 * Feeds AudioClip WAV data from two sides. The first tests hand bytes built in memory straight to
 * FromWav and compare the decoded samples, the error text and the length. The AudioClipLoad tests
 * write files below a temporary resource root and go through Load, which adds the path lookup, the
 * sharing of loaded clips and the logging of failures. Root and cache are process-wide, so the
 * fixture sets both up before a test and puts the root back after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestWav.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Resources.hpp"

using namespace engine;

namespace {

using audio_test::MakeWav;
using audio_test::Samples16;
using audio_test::Put32;

TEST(AudioClipWav, ReadsPcmAndRejectsWhatItCannotPlay) {
  std::string oddChunk = "LIST";
  // The size counts the three bytes of content and not the pad byte; a reader that skips just
  // three would look for the data chunk one byte too early.
  Put32(oddChunk, 3);
  oddChunk += "abc";
  oddChunk.push_back('\0');  // pad byte of an odd-sized chunk

  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int channels, samples;
    std::vector<int16_t> pcm;
  };
  // Bytes of 8-bit sound are unsigned around 128 and widen to 16 bits: 0xff gives (255 - 128) *
  // 256 = 32512 and 0x00 gives -32768. The samples column counts per channel, so those four stereo
  // values are 2. The explicit length 4 keeps the zero byte inside the string.
  const Case cases[] = {
      {"16-bit mono", MakeWav(1, 1, 44100, 16, Samples16({0, 1000, -1000, 32767})), true, 1, 4, {0, 1000, -1000, 32767}},
      {"8-bit stereo", MakeWav(1, 2, 22050, 8, std::string("\x80\xff\x00\x80", 4)), true, 2, 2, {0, 32512, -32768, 0}},
      {"odd chunk before data", MakeWav(1, 1, 44100, 16, Samples16({5, 6}), oddChunk), true, 1, 2, {5, 6}},
      {"float samples", MakeWav(3, 1, 44100, 32, std::string(8, '\0')), false, 0, 0, {}},
      {"24-bit", MakeWav(1, 1, 44100, 24, std::string(6, '\0')), false, 0, 0, {}},
      {"data runs past the end", MakeWav(1, 1, 44100, 16, Samples16({1, 2}), "", 100), false, 0, 0, {}},
      {"not RIFF", "OggS and more bytes", false, 0, 0, {}},
      {"empty", "", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    AudioClip clip = AudioClip::FromWav("x", c.bytes, &error);
    EXPECT_EQ(static_cast<bool>(clip), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(clip.length(), 0.0f);
      continue;
    }
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.samples(), c.samples);
    EXPECT_EQ(clip.data(), c.pcm);
  }
}

TEST(AudioClipWav, LengthIsFramesOverRate) {
  std::string samples(2 * 2 * 11025, '\0');  // a quarter second of 16-bit stereo at 44100
  AudioClip clip = AudioClip::FromWav("q", MakeWav(1, 2, 44100, 16, samples));
  // 11025 frames / 44100 = 0.25; counting both channels' values instead of frames would give 0.5.
  EXPECT_FLOAT_EQ(clip.length(), 0.25f);
  EXPECT_EQ(clip.frequency(), 44100);
}

class AudioClipLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("skid_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sounds");
    Resources::SetRoot(root.string());
    // Without this, a clip loaded by an earlier test could answer for the same path.
    AudioClip::ClearCache();
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a Load
  // that follows.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root / "Sounds" / (name + ".wav"), std::ios::binary) << bytes;
  }
  std::filesystem::path root;
  // Initialised when the fixture is constructed, before SetUp changes the root, so it holds the
  // value to restore.
  std::string oldRoot = Resources::Root();
};

TEST_F(AudioClipLoad, LoadsByResourcePathOnceAndShares) {
  // Spaces, brackets and non-ASCII characters must pass unchanged from resource path to file name.
  const std::string name = "23_piaoyi (3) 倒计时";
  Write(name, MakeWav(1, 1, 44100, 16, Samples16({1, 2, 3})));
  AudioClip a = AudioClip::Load("Sounds/" + name);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.name(), name);
  EXPECT_EQ(a.samples(), 3);
  EXPECT_EQ(AudioClip::Load("Sounds/" + name), a);
  EXPECT_EQ(Resources::FilePath("Sounds/" + name, ".wav"), root.string() + "/Sounds/" + name + ".wav");
}

TEST_F(AudioClipLoad, MissingOrBrokenClipIsEmptyAndLoggedOnce) {
  // The RIFF and WAVE tags are there, but no chunk follows them.
  Write("broken", "RIFF????WAVE");
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(AudioClip::Load("Sounds/nothing here"));
    EXPECT_FALSE(AudioClip::Load("Sounds/broken"));
  }
  EXPECT_EQ(log.Count("Sounds/nothing here"), 1);
  EXPECT_EQ(log.Count("Sounds/broken"), 1);
  // Six failed loads leave two lines, one for each path, and no other message.
  EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
