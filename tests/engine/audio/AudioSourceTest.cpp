/*
 * Drives AudioSource components through engine frames and reads the outcome from a recording
 * output that stands in for a sound device. A test sets fields on a source, starts it by Play or
 * by activating its object, steps the engine, then compares the source's own state with what the
 * output was told. The engine, the audio output and the time scale are global, so the fixture sets
 * up the first two for each test and resets all three afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RecordingOutput.hpp"
#include "TestWav.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"

using namespace engine;
using audio_test::RecordingOutput;
using audio_test::TestClip;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Init();
    out = audio_test::InstallRecordingOutput();
    obj = GameObject::Create("AudioManager");
  }
  void TearDown() override {
    Time::timeScale = 1.0f;
    // The engine goes down before the output is replaced, so anything it stops still reaches the
    // output it was started on.
    Engine::Get().Shutdown();
    audio::SetOutput(nullptr);
  }
  // The clip is assigned after the component is added, so on an active object the tests call Play
  // themselves.
  AudioSource* AddSource(double seconds, bool loop = false) {
    auto* s = obj->AddComponent<AudioSource>();
    s->clip = TestClip("clip", seconds);
    s->loop = loop;
    return s;
  }
  RecordingOutput* out = nullptr;
  GameObject* obj = nullptr;
};

TEST_F(AudioSourceTest, PlaysForItsLengthInEngineFrames) {
  AudioSource* s = AddSource(0.5);
  AudioSource* music = AddSource(0.5, true);
  s->Play();
  music->Play();
  // Three frames reach 0.375 of 0.5 seconds; the fourth lands exactly on 0.5, which already counts
  // as the end.
  Engine::Get().Step(0.125f, 3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.375f);
  Engine::Get().Step(0.125f);
  EXPECT_FALSE(s->isPlaying());
  Engine::Get().Step(0.125f, 100);
  EXPECT_TRUE(music->isPlaying());
  // After 104 frames, 13 seconds, the loop is the one voice left; the finished source no longer
  // counts.
  EXPECT_EQ(out->Sounding(), 1);
}

TEST_F(AudioSourceTest, PausedGameTimeDoesNotFreezeTheClock) {
  AudioSource* s = AddSource(1.0);
  s->Play();
  Time::timeScale = 0.0f;
  Engine::Get().Step(0.25f, 2);
  // Two frames of 0.25 count in full; a clock running on scaled time would still be at 0.
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioSourceTest, FieldChangesReachTheOutputByTheEndOfTheFrame) {
  AudioSource* s = AddSource(1.0, true);
  s->volume = 0.0f;
  s->Play();
  EXPECT_FLOAT_EQ(out->Latest().volume, 0.0f);
  // A plain field write: the output hears of it during the next Step, whereas the volume set
  // before Play applied from the start.
  s->volume = 0.6f;
  Engine::Get().Step(0.02f);
  EXPECT_FLOAT_EQ(out->Latest().volume, 0.6f);
  // A new clip stops the old one, as a device would have to.
  s->clip = TestClip("other", 1.0);
  Engine::Get().Step(0.02f);
  // The looping clip was only 0.04 seconds in, so the change of clip and not its end must have
  // stopped it.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(out->Sounding(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabling) {
  // Inactive while the sources are set up, so that activating the object is what starts playback.
  // The first source keeps the default playOnAwake, which this test thereby expects to be true.
  obj->SetActive(false);
  AudioSource* s = AddSource(1.0);
  AudioSource* quiet = AddSource(1.0);
  quiet->playOnAwake = false;
  obj->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  obj->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(out->Sounding(), 0);
}

TEST_F(AudioSourceTest, WithoutAClipPlayIsSilentAndNotPlaying) {
  auto* s = obj->AddComponent<AudioSource>();
  s->clip = AudioClip::Load("Sounds/not a clip");
  s->Play();
  Engine::Get().Step(0.02f);
  EXPECT_FALSE(s->isPlaying());
  // Stronger than nothing sounding: no voice was ever started on the output.
  EXPECT_TRUE(out->voices.empty());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsRendering) {
  AudioSource* s = AddSource(1.0, true);
  s->Play();
  ASSERT_EQ(out->Sounding(), 1);
  DestroyImmediate(obj);
  EXPECT_EQ(out->Sounding(), 0);
  Engine::Get().Step(0.02f);  // and the system no longer visits it
}

TEST_F(AudioSourceTest, BuiltFromASceneEntry) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("skid_audio_scene_" + std::to_string(::getpid()));
  fs::create_directories(root / "Sounds");
  std::ofstream(root / "Sounds" / "Space Drop - Full Loop.wav", std::ios::binary)
      << audio_test::MakeWav(1, 1, 44100, 16, std::string(44100 * 2, '\x10'));
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(root.string());
  // The component type must be registered before BuildObject meets its name in the entry.
  RegisterAudioComponents();

  const auto entry = nlohmann::json::parse(R"({"name": "GameBGM", "components": [
      {"type": "AudioSource", "clip": "Sounds/Space Drop - Full Loop", "loop": true, "volume": 0.5,
       "playOnAwake": true}]})");
  GameObject* music = BuildObject(entry, nullptr, Engine::Get().ActiveScene(), "test.scene.json");
  // Root and files are cleaned up before the first assertion, since a failing ASSERT leaves the
  // test at once. The clip must therefore be fully loaded by now.
  Resources::SetRoot(oldRoot);
  fs::remove_all(root);
  ASSERT_NE(music, nullptr);
  auto* s = music->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip.name(), "Space Drop - Full Loop");
  EXPECT_FLOAT_EQ(s->clip.length(), 1.0f);
  EXPECT_TRUE(s->loop);
  // No frame has been stepped: building the object alone starts it, with the entry's volume and
  // loop already applied.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(out->Latest().volume, 0.5f);
  EXPECT_TRUE(out->Latest().loop);
}

}  // namespace
