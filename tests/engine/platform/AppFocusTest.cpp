#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/platform/AppFocus.hpp"
#include "engine/platform/SdlEvents.hpp"

namespace {
using engine::AppFocus;

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class AppFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    AppFocus::Reset();
    AppFocus::SetHooks([this] { ++pauses; }, [this] { ++resumes; });
    prefs = std::filesystem::temp_directory_path() / ("skid_focus_" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefs);
    engine::PlayerPrefs::Open(prefs.string());
  }
  void TearDown() override {
    AppFocus::Reset();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefs);
    SDL_Quit();
  }
  // Delivers one event the way the main loop does and says whether the app is paused after it.
  bool Deliver(SDL_Event e) {
    SDL_PushEvent(&e);
    engine::PollSdlEvents(540, 960);
    return AppFocus::Paused();
  }
  int pauses = 0, resumes = 0;
  std::filesystem::path prefs;
};

TEST_F(AppFocusTest, EveryReasonToPauseMustBeClearedBeforeTheGameGoesOn) {
  struct Step {
    SDL_Event event;
    bool paused;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{Window(SDL_WINDOWEVENT_MINIMIZED), true}, {Window(SDL_WINDOWEVENT_RESTORED), false}},
      // Shown again but still out of focus: stays paused until the focus returns.
      {{Window(SDL_WINDOWEVENT_HIDDEN), true},
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), true},
       {Window(SDL_WINDOWEVENT_SHOWN), true},
       {Window(SDL_WINDOWEVENT_FOCUS_GAINED), false}},
      // The phone's lifecycle: only "did enter the foreground" brings it back.
      {{App(SDL_APP_WILLENTERBACKGROUND), true},
       {App(SDL_APP_DIDENTERBACKGROUND), true},
       {App(SDL_APP_WILLENTERFOREGROUND), true},
       {App(SDL_APP_DIDENTERFOREGROUND), false}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    SCOPED_TRACE("sequence " + std::to_string(s));
    pauses = resumes = 0;
    for (const Step& step : sequences[s]) EXPECT_EQ(Deliver(step.event), step.paused);
    // One pause and one resume however many reasons came and went.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(AppFocus::TakeResumed());
    EXPECT_FALSE(AppFocus::TakeResumed());  // only the first frame back is clamped
  }
  EXPECT_EQ(AppFocus::Pauses(), 3);
}

TEST_F(AppFocusTest, GoingToTheBackgroundWritesThePreferences) {
  engine::PlayerPrefs::SetInt("diamond", 42);
  ASSERT_FALSE(std::filesystem::exists(prefs));
  EXPECT_TRUE(Deliver(App(SDL_APP_WILLENTERBACKGROUND)));
  std::string text;
  ASSERT_TRUE(engine::ReadWholeFile(prefs.string(), text));
  EXPECT_NE(text.find("\"diamond\""), std::string::npos) << text;
  EXPECT_FALSE(engine::PlayerPrefs::Dirty());
}

}  // namespace
