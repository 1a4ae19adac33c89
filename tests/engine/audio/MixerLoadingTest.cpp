// SDL2_mixer and the libraries it pulls in are megabytes of resident pages: a run without sound
// must never map them, and the first sound device opens them. This binary does not link the
// mixer, as the game does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioVoice.hpp"

using namespace engine;

namespace {

bool MixerMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libSDL2_mixer") != std::string::npos) return true;
  return false;
}

TEST(MixerLoading, TheMixerIsOpenedWithTheFirstSoundDeviceOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process
  EXPECT_EXIT(
      {
        int code = MixerMapped() ? 1 : 0;
        // Without a device a voice still keeps time, silently.
        const AudioClip clip = AudioClip::FromPcm16("tone", std::vector<int16_t>(44100, 100), 1, 44100);
        AudioVoice voice;
        voice.SetClip(clip);
        voice.Play();
        voice.Advance(0.5f);
        if (!voice.isPlaying() || MixerMapped()) code |= 2;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioOutput& out = audio::OpenDefaultOutput();
        if (std::string(out.Name()) != "sdl_mixer" || !MixerMapped()) code |= 4;
        const AudioOutput::Voice v = out.Start(clip, false, 1.0f);
        if (v == 0 || !out.IsSounding(v)) code |= 8;
        audio::SetOutput(nullptr);
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
