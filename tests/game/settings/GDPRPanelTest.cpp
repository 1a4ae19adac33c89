// The consent dialog: the age slider's threshold, the personalised-advert switch, the policy
// pages, accepting (which hands over to the daily sign-in), quitting, and the automatic
// acceptance outside Europe.
#include "game/signin/LaunchWorld.hpp"
#include "game/settings/RecordingServices.hpp"
#include "core/PrefsTags.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/ui/Slider.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"

using namespace engine;
using namespace launchtest;

namespace {

// Plays the consent dialog through whole launches and judges it by stored preferences, sent
// analytics events, log lines and what the dialog shows. LaunchInEurope makes the dialog ask,
// while a plain Launch takes the automatic path. The event list, the preferences and the helper's
// ready flag outlive a launch, so a test can start the game again and see what carried over. Event
// counts therefore run on from the last ClearSent, not from the last launch.
class GDPRPanelTest : public LaunchWorld {
 protected:
  void SetUp() override {
    LaunchWorld::SetUp();
    QIVAnalytics::ClearSent();
    // The recorder writes opened pages through this pointer into the fixture's own vector, so
    // TearDown has to remove it before the fixture goes.
    DeviceServices::Set(std::make_unique<RecordingServices>(&opened));
  }
  void TearDown() override {
    DeviceServices::Set(nullptr);
    // The ready flag and IsEurope sit in singletons, and a value left set would decide how the
    // next test's launch behaves.
    QIVADHelper::Instance()->SetEnvReady(false);
    Global::Instance()->IsEurope = false;
    LaunchWorld::TearDown();
  }
  // A launch in Europe, the SDK ready once the dialog exists (so events are sent).
  void LaunchInEurope() {
    Settings::Override("isEurope", "1");
    QIVADHelper::Instance()->SetEnvReady(false);  // the desktop's answer, not the SDK's
    Launch([] { QIVADHelper::Instance()->SetEnvReady(true); });
  }
  // Each exact name match adds 1 to the count, so 0 means the event was not sent since the list
  // was last cleared.
  static int Sent(const std::string& name) {
    int n = 0;
    for (const auto& e : QIVAnalytics::Sent()) n += e.name == name;
    return n;
  }
  // Takes the first event of that name. An empty result means either no such event or one that
  // carried no values.
  static std::vector<int> ValuesOf(const std::string& name) {
    for (const auto& e : QIVAnalytics::Sent())
      if (e.name == name) return e.values;
    return {};
  }
  GameObject* part(const char* path) { return Part(consent(), path); }
  ui::Button* accept() { return consent()->acceptButton(); }
  std::vector<std::string> opened;
};

TEST_F(GDPRPanelTest, AcceptNeedsAnAgeOfSixteen) {
  LaunchInEurope();
  ASSERT_TRUE(consent()->IsShown());
  EXPECT_FALSE(Global::Instance()->CanStartGame);
  ui::Slider* age = consent()->ageSlider();
  ASSERT_TRUE(age);
  struct Case {
    float value;
    const char* text;
    // The text drops the fraction, so 15.9 reads as 15 and stays refused. Going from 16 back to 15
    // checks that the button locks again after it was once available.
    bool available;
  } cases[] = {{15.9f, "15", false}, {16.0f, "16", true}, {15.0f, "15", false}, {42.7f, "42", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    age->SetValue(c.value);
    EXPECT_EQ(TextOf(consent(), "SetActive/BG/AgeText"), c.text);
    EXPECT_EQ(accept()->IsInteractable(), c.available);
    EXPECT_EQ(part("SetActive/BG/AcceptButton/UnAccept")->activeSelf(), !c.available);
  }
  // The last case left the slider at 42.7, so it goes back under sixteen before the tap that must
  // be refused.
  age->SetValue(15.9f);
  Tap(part("SetActive/BG/AcceptButton"));
  EXPECT_TRUE(consent()->IsShown());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::GDPR), 0);

  age->SetValue(16.0f);
  LogCapture log;
  Tap(part("SetActive/BG/AcceptButton"));
  EXPECT_FALSE(consent()->IsShown());
  // Closing also parks the dialog far off at 9999, which is checked apart from the shown state.
  EXPECT_EQ(consent()->transform()->localPosition(), Vector3(9999.0f));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::GDPR), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::PlayerAge), 16);
  EXPECT_TRUE(log.Contains("normal28"));
  EXPECT_TRUE(log.Contains("玩家年龄:16"));
  EXPECT_TRUE(log.Contains("调用签到检测"));  // handed over to the daily sign-in
  EXPECT_EQ(ValuesOf("00027 Player Age"), (std::vector<int>{16}));
  // Two events belong to one tap: 00032 goes with any acceptance, 00026 only with a pressed
  // button, as the launches outside Europe show.
  EXPECT_EQ(Sent("00032 Accept GDPR"), 1);
  EXPECT_EQ(Sent("00026 AgreeGDPR"), 1);
  // The sign-in check is still running when the dialog closes, so the launch has to settle before
  // its panel can be judged.
  ASSERT_TRUE(SettleLaunch(2.0));
  EXPECT_TRUE(sign()->IsShown());  // first sign-in of the install

  // The next launch in Europe does not ask again.
  QIVAnalytics::ClearSent();
  // The acceptance stored by the first launch is still in the preferences here, and that is what
  // keeps the dialog hidden.
  LaunchInEurope();
  EXPECT_FALSE(consent()->IsShown());
  EXPECT_EQ(Sent("00032 Accept GDPR"), 0);
  ASSERT_TRUE(SettleLaunch(2.0));
}

TEST_F(GDPRPanelTest, SwitchingPersonalisedAdvertsOffIsStoredAndToldAtOnce) {
  LaunchInEurope();
  ASSERT_TRUE(consent()->IsShown());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 1);  // the switch starts on
  Tap(part("SetActive/BG/Toggle"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 0);
  EXPECT_FALSE(part("SetActive/BG/Toggle/Background/OnImage")->activeSelf());
  EXPECT_TRUE(part("SetActive/BG/Toggle/Background/OffImage")->activeSelf());
  // Thirty unlocks the button. Accepting must then leave the advert choice at 0 and not put back
  // the default of 1.
  consent()->ageSlider()->SetValue(30.0f);
  Tap(part("SetActive/BG/AcceptButton"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 0);
  // A later launch's start-up switch does not undo the choice.
  LaunchInEurope();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 0);
}

TEST_F(GDPRPanelTest, PolicyButtonsOpenBothPages) {
  // The host ends in a slash and the expected address has a single one before "policy", so joining
  // must not double it.
  Settings::Override("policyHost", "https://policy.example.test/");
  LaunchInEurope();
  Tap(part("SetActive/BG/LeftButton"));
  Tap(part("SetActive/BG/RightButton"));
  // Stops the test on a wrong count, because the two elements are indexed below.
  ASSERT_EQ(opened.size(), 2u);
  const std::string base =
      "https://policy.example.test/policy/uri?packageName=org.skidline.game&countryCode=ALL&languageCode=en_US"
      "&versionCode=1&type=";
  EXPECT_EQ(opened[0], base + "7");
  EXPECT_EQ(opened[1], base + "9");
  EXPECT_TRUE(consent()->IsShown());
}

TEST_F(GDPRPanelTest, CloseQuitsWithoutStoringAnything) {
  LaunchInEurope();
  // Twenty would be accepted, so nothing being stored is the work of the close button and not of a
  // locked age.
  consent()->ageSlider()->SetValue(20.0f);
  LogCapture log;
  Tap(part("SetActive/CloseButton"));
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_TRUE(log.Contains("normal29"));
  EXPECT_EQ(Sent("00025 CancelGDPR"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::GDPR), 0);
  // HasKey tells an age that was never written from one stored as 0.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefsTags::PlayerAge));
  EXPECT_FALSE(Global::Instance()->CanStartGame);
  // The time service was never asked, so quitting did not go on to the sign-in check.
  EXPECT_EQ(requests.load(), 0);
}

TEST_F(GDPRPanelTest, OutsideEuropeEveryLaunchAcceptsWithTheSlidersAge) {
  for (int launchNo = 1; launchNo <= 2; ++launchNo) {
    SCOPED_TRACE(launchNo);
    LogCapture log;
    Launch([] { QIVADHelper::Instance()->SetEnvReady(true); });
    EXPECT_FALSE(consent()->IsShown());
    // The expected age comes from the slider itself, cut to a whole number as in the dialog's
    // text, so the test does not depend on the starting position.
    const int initial = static_cast<int>(consent()->ageSlider()->value());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::PlayerAge), initial);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::GDPR), 1);
    // The list is not cleared between the two launches, so one event per launch gives 1 and then
    // 2.
    EXPECT_EQ(Sent("00027 Player Age"), launchNo);
    EXPECT_EQ(Sent("00032 Accept GDPR"), launchNo);
    EXPECT_EQ(Sent("00026 AgreeGDPR"), 0);  // no button was pressed
    EXPECT_EQ(Sent("个性化 00031 QIVConfig.setPersonalizedAdAgree(true)"), launchNo);
    EXPECT_TRUE(log.Contains("个性化广告状态:1"));
    EXPECT_TRUE(log.Contains("0030玩家年龄:" + std::to_string(initial)));
    ASSERT_TRUE(SettleLaunch(2.0));
    // An open sign-in panel holds back CanStartGame. The first launch shows it, and the second
    // falls on a day already signed for, hence the condition.
    if (sign()->IsShown()) CloseSignIn();
    EXPECT_TRUE(Global::Instance()->CanStartGame);
  }
  // With personalised adverts stored off, the event says so.
  PlayerPrefs::SetInt(PrefsTags::setting_PersonalizedAD, 0);
  Launch([] { QIVADHelper::Instance()->SetEnvReady(true); });
  // The launches above sent only the name ending in (true), so the count for this one starts at
  // zero without clearing the list.
  EXPECT_EQ(Sent("个性化 00031 QIVConfig.setPersonalizedAdAgree(false)"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD), 0);
}

}  // namespace
