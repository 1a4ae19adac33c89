// The settings screen opened from the home screen: each switch applied and stored at once, the
// silent first run of three of them, the personalised-advert switch for players in Europe only,
// the policy pages, the confirmation board and closing.
#include "game/ui/ScreensWorld.hpp"
#include "game/settings/RecordingServices.hpp"
#include "audio/AudioManager.hpp"
#include "core/PrefsTags.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Toggle.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "settings/SettingPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Opens the settings screen by its button on the home screen and checks each control against the
// stored preference, the images, the log and the system it drives. Open taps and then plays long
// enough for the panel to arrive, so it works only while the home screen is up. Sound, rendering,
// the region flag and the advert helper are shared singletons: tests set them directly, and
// TearDown puts back those that would reach the next test. Events are sent only once the helper is
// marked ready, so tests that count them do that first.
class SettingPanelTest : public ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    QIVAnalytics::ClearSent();
    // Policy pages land in the fixture's vector through this pointer, so the recorder is taken out
    // again in TearDown while the vector still exists.
    DeviceServices::Set(std::make_unique<RecordingServices>(&opened));
    // The menu music, as the scene's audio entry gives it.
    AudioManager* am = AudioManager::Instance();
    GameObject* ui = GameObject::Create("UIBGM", am->transform());
    auto* src = ui->AddComponent<AudioSource>();
    src->loop = true;
    src->clip = AudioClip::Load("Sounds/" + SoundName::BGM_UI);
    // The sound switch acts on this source, and menuMusic reads it back to judge volume and
    // playback.
    am->audioSource_UI_BGM = src;
    Play(0.4);  // the home screen is in
  }
  void TearDown() override {
    DeviceServices::Set(nullptr);
    QIVADHelper::Instance()->SetEnvReady(false);
    QIVAnalytics::ClearSent();
    Global::Instance()->IsEurope = false;
    // Rendering quality is global, and a test that fails between two presses could leave it high.
    RenderSystem::Get().SetHighQuality(false);
    ScreensWorld::TearDown();
  }
  SettingPanel* panel() { return SettingPanel::Instance(); }
  GameObject* part(const char* path) { return Part(panel(), path); }
  // The path must name the object that holds the Toggle itself, since the component is used
  // without a null check.
  bool On(const char* path) { return part(path)->GetComponent<ui::Toggle>()->isOn(); }
  // Reads the object's own active flag, so a part can count as shown while a parent is hidden.
  bool Shown(const char* path) { return part(path)->activeSelf(); }
  void Open() {
    Tap(Part(StartPanel::Instance(), "SetActive/TopImg/SettingButton"));
    Play(0.5);
  }
  static int Sent(const std::string& name) {
    int n = 0;
    for (const auto& e : QIVAnalytics::Sent()) n += e.name == name;
    return n;
  }
  AudioSource* menuMusic() { return AudioManager::Instance()->audioSource_UI_BGM.Get(); }
  std::vector<std::string> opened;
};

TEST_F(SettingPanelTest, SettingsButtonOpensItOverTheHomeScreenAndCloseBringsHomeBack) {
  ASSERT_TRUE(panel());
  EXPECT_FALSE(panel()->IsShown());  // hidden at start
  LogCapture log;
  // Marked ready before opening, because the show event counted below is sent as the panel opens.
  QIVADHelper::Instance()->SetEnvReady(true);
  Open();
  EXPECT_EQ(log.Count("normal44"), 1);
  EXPECT_TRUE(panel()->IsShown());
  EXPECT_EQ(panel()->transform()->localPosition(), Vector3(0.0f));
  EXPECT_FALSE(StartPanel::Instance()->IsShown());
  EXPECT_EQ(Sent("00002 UI Setting Show"), 1);
  EXPECT_EQ(log.Count("打点00002显示设置页面"), 1);
  Tap(part("SetActive/CloseButton"));
  Play(0.5);
  // Counted before the back key is tried, so this one line belongs to the close button.
  EXPECT_EQ(log.Count("normal37"), 1);
  EXPECT_FALSE(panel()->IsShown());
  EXPECT_EQ(panel()->transform()->localPosition(), Vector3(9999.0f));
  EXPECT_TRUE(StartPanel::Instance()->IsShown());
  // The back key closes it as well.
  Open();
  // The key is held for exactly one frame and then released, so it does not stay down for the
  // frames that follow.
  Input::InjectKey(KeyCode::Escape, true);
  Frame();
  Input::InjectKey(KeyCode::Escape, false);
  Play(0.5);
  EXPECT_FALSE(panel()->IsShown());
  EXPECT_TRUE(StartPanel::Instance()->IsShown());
}

TEST_F(SettingPanelTest, EachSwitchIsAppliedAndStoredAtOnceWithItsImages) {
  // First-launch defaults: sound, vibration on; high quality off.
  EXPECT_TRUE(On("SetActive/SoundToggle"));
  EXPECT_TRUE(On("SetActive/VibrateToggle"));
  EXPECT_FALSE(On("SetActive/HightQualityToggle"));
  EXPECT_FALSE(RenderSystem::Get().HighQuality());
  Open();
  struct Case {
    const char* toggle;
    const char* key;
  } cases[] = {
      {"SetActive/VibrateToggle", PrefsTags::setting_Vibrate},
      {"SetActive/HightQualityToggle", PrefsTags::setting_HightQuality},
      {"SetActive/SoundToggle", PrefsTags::setting_Music},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    const std::string base = c.toggle;
    // Two presses cover both directions from either start: vibration goes 1, 0, 1 and high quality
    // 0, 1, 0. The expected values follow the toggle's own state, so one set of checks serves all
    // three switches.
    for (int press = 0; press < 2; ++press) {
      Tap(part(c.toggle));
      const bool on = On(c.toggle);
      // Read right after the tap with the panel still open, so storing cannot wait for it to
      // close.
      EXPECT_EQ(PlayerPrefs::GetInt(c.key), on ? 1 : 0);
      EXPECT_EQ(Shown((base + "/Background/OnImage").c_str()), on);
      EXPECT_EQ(Shown((base + "/Background/OffImage").c_str()), !on);
      // Comparing the pointers is enough here, as the table entry was filled from this same
      // constant.
      if (c.key == PrefsTags::setting_HightQuality) {
        EXPECT_EQ(RenderSystem::Get().HighQuality(), on);
      }
    }
  }
  // Two presses each: back where they started, and stored so.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_Vibrate), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_HightQuality), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_Music), 1);
}

TEST_F(SettingPanelTest, SoundOffStopsTheMusicAtOnceAndOnRestartsTheMenuMusic) {
  AudioManager::Instance()->OnMyPlayBGM(SoundName::BGM_UI, nullptr);
  Play(0.2);  // switched off halfway through the fade-in, below
  ASSERT_TRUE(menuMusic()->isPlaying());
  Open();
  // Switching on has two jobs. In the first round the source is still playing and only needs its
  // volume back; in the second it was stopped and has to be started again.
  for (bool stoppedWhileOff : {false, true}) {
    SCOPED_TRACE(stoppedWhileOff ? "music stopped while off" : "music silenced while off");
    Tap(part("SetActive/SoundToggle"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_Music), 0);
    // Checked with no Play after the tap, so a fade-out would fail, even though the tap came in
    // the middle of a fade-in.
    EXPECT_EQ(menuMusic()->volume, 0.0f);  // silent at once
    if (stoppedWhileOff) menuMusic()->Stop();  // as after a launch with sound off
    Tap(part("SetActive/SoundToggle"));
    Play(1.2);  // a fade-in, if it had to start again
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_Music), 1);
    EXPECT_TRUE(menuMusic()->isPlaying());
    // Half volume is asked for instead of full, so the check does not hang on the exact end of the
    // fade.
    EXPECT_GT(menuMusic()->volume, 0.5f);
  }
}

TEST_F(SettingPanelTest, FirstChangeOfThreeSwitchesIsSilentAndVibrationNeverIs) {
  QIVADHelper::Instance()->SetEnvReady(true);
  // Set before opening, because the advert switch is shown only in Europe and could not be tapped
  // otherwise.
  Global::Instance()->IsEurope = true;
  struct Case {
    const char* toggle;
    const char* trace;
    const char* event;  // sent on an ordinary run
  } cases[] = {
      {"SetActive/SoundToggle", "normal30", "00028 Sound Setting"},
      {"SetActive/HightQualityToggle", "normal33", "00030 Bloom Setting"},
      {"SetActive/PersonalizedADToggle", "normal32", "个性化 00031 QIVConfig.setPersonalizedAdAgree(true)"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    // One flag serves all three switches, and the first tap on any of them sets it. Without this
    // reset the second and third cases would have no silent run.
    panel()->isLanchGame = false;  // as just after launch
    LogCapture log;
    QIVAnalytics::ClearSent();
    Tap(part(c.toggle));  // first: silent, but stored
    EXPECT_EQ(log.Count(c.trace), 0);
    EXPECT_TRUE(panel()->isLanchGame);
    // The second tap brings the switch back to its starting side. Adverts start on, so the silent
    // tap turns them off and this one sends the event ending in (true).
    Tap(part(c.toggle));
    EXPECT_EQ(log.Count(c.trace), 1);
    EXPECT_EQ(Sent(c.event), 1);
  }
  panel()->isLanchGame = false;
  LogCapture log;
  QIVAnalytics::ClearSent();
  // The flag is false again, yet the trace and the event must appear on the very first tap.
  Tap(part("SetActive/VibrateToggle"));
  EXPECT_EQ(log.Count("normal31"), 1);
  EXPECT_EQ(Sent("00029 Vibration Setting"), 1);
  EXPECT_FALSE(panel()->isLanchGame);  // vibration does not use up the silent run
}

TEST_F(SettingPanelTest, PersonalisedAdvertsOnlyInEuropeAndTheStoredValueUntouchedElsewhere) {
  // Off is the opposite of the default, so a panel that wrote the default while hiding the switch
  // would be caught.
  PlayerPrefs::SetInt(PrefsTags::setting_PersonalizedAD, 0);
  Global::Instance()->IsEurope = false;
  Open();
  EXPECT_FALSE(Shown("SetActive/PersonalizedADToggle"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 0);
  panel()->OnSetSettingPanelActive(false);
  Play(0.5);
  Global::Instance()->IsEurope = true;
  // The region changed while the panel was closed, so the switch's visibility has to be worked out
  // on each opening.
  panel()->OnSetSettingPanelActive(true);
  Play(0.5);
  ASSERT_TRUE(Shown("SetActive/PersonalizedADToggle"));
  // Showing the switch must load the stored 0 without counting as a change that writes a new
  // value.
  EXPECT_FALSE(On("SetActive/PersonalizedADToggle"));  // as stored
  EXPECT_TRUE(Shown("SetActive/PersonalizedADToggle/Background/OffImage"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 0);
  Tap(part("SetActive/PersonalizedADToggle"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 1);
  EXPECT_TRUE(Shown("SetActive/PersonalizedADToggle/Background/OnImage"));
}

TEST_F(SettingPanelTest, PolicyButtonsOpenTheirPages) {
  Settings::Override("policyHost", "https://policy.example.org/");
  // Shows up as the packageName parameter in the expected address, which proves the setting is
  // used.
  Settings::Override("packageName", "org.skidline.test");
  Open();
  LogCapture log;
  Tap(part("SetActive/LeftButton"));
  Tap(part("SetActive/RightButton"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0],
            "https://policy.example.org/policy/uri?packageName=org.skidline.test&countryCode=ALL&languageCode=en_US&"
            "versionCode=1&type=7");
  // The first address is compared whole, so here only the page type that tells the two buttons
  // apart is checked.
  EXPECT_NE(opened[1].find("&type=9"), std::string::npos);
  EXPECT_EQ(log.Count("normal34"), 1);
  EXPECT_EQ(log.Count("normal35"), 1);
  // Drops the host and package overrides so they do not carry into later tests.
  Settings::Reset();
}

TEST_F(SettingPanelTest, ConfirmationBoardOpensAndClosesParked) {
  Open();
  // This pointer is kept across opening and closing, which works because the board is switched on
  // and off and not rebuilt.
  GameObject* board = part("SetActive/EmptyDataBoard");
  EXPECT_FALSE(board->activeSelf());
  LogCapture log;
  Tap(part("SetActive/EmptyDataButton"));
  Play(0.4);
  EXPECT_EQ(log.Count("normal36"), 1);
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(board->transform()->localPosition(), Vector3(0.0f));
  // Compared with a tolerance, as the scale is the result of an animation and may miss 1 by
  // rounding.
  EXPECT_NEAR(board->transform()->localScale().y, 1.0f, 1e-4f);
  Tap(part("SetActive/EmptyDataBoard/CloseButton"));
  Play(0.4);
  EXPECT_EQ(log.Count("normal39"), 1);
  EXPECT_FALSE(board->activeSelf());
  EXPECT_EQ(board->transform()->localPosition(), Vector3(9999.0f));
  EXPECT_TRUE(panel()->IsShown());  // only the board closed
  // Closing the panel closes an open board too.
  Tap(part("SetActive/EmptyDataButton"));
  Play(0.4);
  // Closes the panel with the board still up. Left active, the board would be there at the next
  // opening.
  panel()->OnSetSettingPanelActive(false);  // the back key
  Play(0.5);
  EXPECT_FALSE(board->activeSelf());
}

}  // namespace
