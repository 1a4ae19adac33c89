#include <atomic>
#include <thread>

#include "SdkWorld.hpp"
#include "engine/core/Debug.hpp"
#include "engine/net/Http.hpp"
#include "sdk/AndroidDeviceServices.hpp"
#include "sdk/AndroidToast.hpp"
#include "sdk/AndroidUtil.hpp"
#include "sdk/DadianMessage.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/PLAnalysis.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVADManager.hpp"
#include "sdk/QIVADs.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "sdk/QIVConfig.hpp"
#include "sdk/QIVConst.hpp"
#include "support/LocalHttpServer.hpp"

using namespace engine;
namespace jv = engine::java;
using Type = QIVAnalytics::AnalyticsType;

namespace {

class SdkJava : public SdkWorld {
 protected:
  void SetUp() override {
    auto& s = server.server();
    // The answer field picks the behaviour: 200 counts the post and replies with its number, 0
    // stalls, and another value goes out as the HTTP status.
    s.Post("/analysis.php", [this](const httplib::Request&, httplib::Response& r) {
      if (answer == 200) {
        r.set_content("recorded " + std::to_string(++posts), "text/plain");
      } else if (answer == 0) {  // stall past the client's timeout
        // Stalls for at most 300 x 10 ms = 3 s, ten times the client's 0.3 s timeout. Setting
        // release ends it early.
        for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      } else {
        r.status = answer;
      }
    });
    server.Start();
    // The facade sends a report as soon as it is made, so the address and the timeout have to be
    // in place before Instance is called below.
    Settings::Override("analysisUrl", server.Url("/analysis.php"));
    PLAnalysis::analysis_url.clear();  // read again from the settings: each test has its own server
    Settings::Override("analysisTimeoutSeconds", "0.3");
    SdkWorld::SetUp();
    helper = QIVADHelper::Instance();  // starts the JVM on the first test
    // Drops the calls made while the facade was starting, so a test compares its own calls alone.
    Calls().CallStatic("clear");
  }
  void TearDown() override {
    // Lets a stalled handler return at once, so that ending the test does not wait out the 3 s.
    release = true;
    SdkWorld::TearDown();
    // The flag is static. A report cut short by the shutdown could leave it raised, and the next
    // test's reports would then wait behind it.
    PLAnalysis::isPending = false;
  }
  // Runs frames until the installation reports in flight are done.
  void SettleReports() {
    // Replies are taken up in frames, so frames have to run while waiting. 400 rounds of 2 ms give
    // at least 0.8 s, enough for the 0.3 s timeout to pass, and the limit keeps a lost reply from
    // hanging the test.
    for (int i = 0; i < 400 && (PLAnalysis::isPending || Http::Pending() > 0); ++i) {
      Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Frames(2);
  }
  // The server's handler uses these three on its own thread while the test reads or writes them,
  // so they are atomic.
  std::atomic<int> answer{200};
  // Counts the posts answered with 200; failed and stalled ones are left out.
  std::atomic<int> posts{0};
  std::atomic<bool> release{false};
  // Declared after the atomics and therefore destroyed before them, so the values its handler
  // reads outlive the server.
  LocalHttpServer server;
  QIVADHelper* helper = nullptr;
};

TEST_F(SdkJava, TheEnvironmentIsReadyWithTheStandInSdk) {
  ASSERT_TRUE(jv::VmRunning());
  EXPECT_TRUE(helper->IsEnvReady());
  // The cast gives null for another implementation, so this proves that the phone's services were
  // installed.
  EXPECT_TRUE(dynamic_cast<AndroidDeviceServices*>(&DeviceServices::Get()));
  // The facade lives with the scene: a new scene makes a new facade and a new check, which does
  // not wait for (or depend on) the installation report, here one that cannot be sent.
  Engine::Get().Shutdown();
  // The scene that owned helper ended with the shutdown, so from here on the test must use again
  // and leave helper alone.
  Engine::Get().Init();
  Settings::Override("analysisUrl", "http://127.0.0.1:1/analysis.php");
  PLAnalysis::analysis_url.clear();
  QIVADHelper* again = QIVADHelper::Instance();
  EXPECT_TRUE(again->IsEnvReady());
  // Finding the same component by object name shows that the new facade sits in the new scene.
  EXPECT_EQ(GameObject::Find("QIVAsyncHelper")->GetComponent<QIVADHelper>(), again);
}

// The event type becomes the name of the Java method. A form without a bundle calls the version
// with the id alone, while empty arguments still pass a bundle, shown as {}. The str: and int:
// marks show the type each value has on the Java side, so a number sent as text would fail.
TEST_F(SdkJava, EveryAnalyticsCallFormReachesJava) {
  const std::string click = std::to_string(QIVConst::QIVEX_CLICK);
  const std::string show = std::to_string(QIVConst::QIVEX_SHOW);
  struct Case {
    std::function<void()> send;
    std::string java;
  } cases[] = {
      {[] { QIVAnalytics::Click(Type::logEvent); }, "AnalyticsUtil.logEvent(" + click + ")"},
      {[] { QIVAnalytics::Click(DadianMessage::_00012, Type::logEventThenFlush); },
       "AnalyticsUtil.logEventThenFlush(" + click + ", {name_s=str:00012 First Eenless  GameOver Score})"},
      {[] { QIVAnalytics::Click(QIVAnalytics::Pairs{}, Type::logEventBeforeAgree); },
       "AnalyticsUtil.logEventBeforeAgree(" + click + ", {})"},
      {[] { QIVAnalytics::Click(std::string(DadianMessage::_00031) + "(true)", Type::logEventThenFlush); },
       "AnalyticsUtil.logEventThenFlush(" + click + ", {name_s=str:个性化 00031 QIVConfig.setPersonalizedAdAgree(true)})"},
      {[] { QIVAnalytics::ClickRecordInt(DadianMessage::_00018, 4, Type::logEventThenFlush); },
       "AnalyticsUtil.logEventThenFlush(" + click + ", {name_s=str:00018 Finish Achievement Times , position_x_l=int:4})"},
      {[] { QIVAnalytics::ClickRecordInt(DadianMessage::_00033, 59, 120, Type::logEventThenFlush); },
       "AnalyticsUtil.logEventThenFlush(" + click + ", {name_s=str:Fps per Game, position_x_l=int:59, position_y_l=int:120})"},
      {[] { QIVAnalytics::ClickRecordString(DadianMessage::_00009, "Level_2", Type::logEventThenFlush); },
       "AnalyticsUtil.logEventThenFlush(" + click + ", {name_s=str:00009 Level Start Times, flag_s=str:Level_2})"},
      {[] { QIVAnalytics::ClickRecordString(DadianMessage::_00015, "关卡：Level_2", 9, Type::logEventThenFlushBeforeAgree); },
       "AnalyticsUtil.logEventThenFlushBeforeAgree(" + click +
           ", {name_s=str:00015 Finish Level Combos, flag_s=str:关卡：Level_2, position_x_l=int:9})"},
      {[] { QIVAnalytics::Show(Type::logEvent); }, "AnalyticsUtil.logEvent(" + show + ")"},
      {[] { QIVAnalytics::Show({{"name_s", "x"}, {"flag_s", "y"}}, Type::logEventThenFlush); },
       "AnalyticsUtil.logEventThenFlush(" + show + ", {name_s=str:x, flag_s=str:y})"},
  };
  for (const auto& c : cases) {
    // Leaves the call list with this row's call alone, so the comparison also catches a second,
    // unwanted one.
    Calls().CallStatic("clear");
    c.send();
    EXPECT_EQ(JavaCalls(), c.java);
  }
}

TEST_F(SdkJava, AThrowingJavaMethodIsLoggedAndTheGameGoesOn) {
  // Makes the next call of this method throw, and that one only: the second event below goes
  // through.
  Calls().CallStatic("failNext", "AnalyticsUtil.logEventThenFlush");
  LogCapture log;
  QIVAnalytics::Click(DadianMessage::_00001, Type::logEventThenFlush);
  EXPECT_TRUE(log.Contains("Java exception in com.pelorin.AnalyticsUtil.logEventThenFlush: "
                           "java.lang.IllegalStateException: stand-in failure"));
  // A Java exception left pending would spoil the JNI calls after it, so a second event that
  // arrives shows that the first exception was cleared.
  QIVAnalytics::Click(DadianMessage::_00008, Type::logEventThenFlush);
  EXPECT_EQ(Calls().CallStatic<int>("count", "AnalyticsUtil.logEventThenFlush"), 2);
  EXPECT_NE(Calls().CallStatic<std::string>("last").find("00008 Eenless Start Times"), std::string::npos);
}

// The three counts differ, so a wrapper tied to the wrong Java method would fail its own check.
// The call list at the end follows the order of the calls above it, and a call added in between
// needs its line there.
TEST_F(SdkJava, ConfigurationAndCloudControlCalls) {
  QIVConfig::setPersonalizedAdAgree(false);
  QIVConfig::onConsentAgree();
  EXPECT_FALSE(QIVConfig::isEurope());
  EXPECT_EQ(QIVConfig::readGameCenterList(), "cloud:awl.prop");
  EXPECT_EQ(QIVADManager::QIVADCloudControl::getInterstitialStartGameCount(), 11);
  EXPECT_EQ(QIVADManager::QIVADCloudControl::getGifeBoxInterAdCount(), 17);
  EXPECT_EQ(QIVADManager::QIVADCloudControl::getRespageNoThanksShowTime(), 2);
  EXPECT_TRUE(QIVADManager::QIVADCloudControl::getBannerShouldShow());
  EXPECT_EQ(JavaCalls(),
            "LibConfig.setPersonalizedAdAgree(false)\nLibConfig.onConsentAgree()\nLibConfig.isEurope()\n"
            "Utils.getCloudFileContent(awl.prop)\nInterstitialManager.getStartGameCount()\n"
            "InterstitialManager.getGifeBoxInterAdCount()\nRewardManager.getRespageNoThanksShowTime()\n"
            "BannerAdManager.isGameBannerShow()");
}

TEST_F(SdkJava, CacheQueriesAskTheirUnitsInOrderAndStopAtTheFirstYes) {
  auto cache = [](const char* cls, const char* unit) {
    jv::Class::Find(cls).GetStatic<jv::Object>("cached").Call<bool>("add", jv::Box(std::string(unit)));
  };
  // With nothing cached the answer is no only after all three reward units have been asked.
  EXPECT_FALSE(helper->IsRewardCached());
  EXPECT_EQ(JavaCalls(),
            "RewardManager.isCachedRewardAd(M-GameV1-DeadResult-Reward-0001)\n"
            "RewardManager.isCachedRewardAd(M-GameV1-PropCollection-Reward-0003)\n"
            "RewardManager.isCachedRewardAd(M-GameV1-RevivePage-Reward-0002)");
  // The second unit in the asking order is cached for both kinds. The reward query must therefore
  // stop before the revive unit, and the interstitial query must go on past its first no.
  cache("com.pelorin.reward.RewardManager", "M-GameV1-PropCollection-Reward-0003");
  cache("com.pelorin.interstitial.InterstitialManager", "M-GameV1-GameFail-Inter-0004");
  Calls().CallStatic("clear");
  EXPECT_TRUE(helper->IsRewardCached());
  EXPECT_TRUE(helper->IsInterstitialCached());
  EXPECT_EQ(JavaCalls(),
            "RewardManager.isCachedRewardAd(M-GameV1-DeadResult-Reward-0001)\n"
            "RewardManager.isCachedRewardAd(M-GameV1-PropCollection-Reward-0003)\n"
            "InterstitialManager.isCachedInterstitialAd(M-GameV1-BreakThrough-Inter-0005)\n"
            "InterstitialManager.isCachedInterstitialAd(M-GameV1-GameFail-Inter-0004)");
}

TEST_F(SdkJava, FacadeAndWrapperOperationsReachTheirJavaMethods) {
  LogCapture log;
  helper->PreloadReward(QIVConst::reward_revive_unit_id);
  helper->PreloadIntersitial(QIVConst::interstitial_level_unit_id);
  helper->RefreshBanner();
  helper->ShowBanner();
  // The answer comes from Java each time and not from a value kept in the facade, so each of the
  // two queries leaves its own isBannerAdShow line.
  EXPECT_TRUE(helper->IsBannerShown());
  helper->HideBanner();
  EXPECT_FALSE(helper->IsBannerShown());
  EXPECT_TRUE(log.Contains("Going to request Reward AD"));
  EXPECT_TRUE(log.Contains("Going to request interstitial AD"));
  EXPECT_EQ(JavaCalls(),
            "RewardManager.preLoadAd(M-GameV1-RevivePage-Reward-0002)\n"
            "InterstitialManager.preLoadAd(M-GameV1-BreakThrough-Inter-0005)\n"
            "BannerAdManager.loadBannerAd()\nBannerAdManager.setBannerAdShow(true)\nBannerAdManager.isBannerAdShow()\n"
            "BannerAdManager.setBannerAdShow(false)\nBannerAdManager.isBannerAdShow()");

  Calls().CallStatic("clear");
  auto ad = QIVADManager::getRewardAd(QIVConst::reward_breakThrFail_unit_id);
  EXPECT_FALSE(ad->isExpired());
  EXPECT_FALSE(ad->isShown());
  EXPECT_TRUE(ad->isReady());
  EXPECT_EQ(ad->getCustomEventType(), "REWARD_VIDEO");
  // Even four empty callbacks register a listener. Unregistering calls the same Java method with
  // null, as the last lines of the expected list show.
  ad->RegisterCallback({}, {}, {}, {});
  ad->UnregisterCallback();
  // The Java method has the same spelling and is looked up by name, so changing it on one side
  // alone would break the call.
  ad->destory();
  const std::string u = "M-GameV1-BreakThrFail-Reward-0007";
  EXPECT_EQ(JavaCalls(), "RewardManager.getRewardAd(" + u + ")\nRewardAd.isExpired(" + u + ")\nRewardAd.isShown(" + u +
                             ")\nRewardAd.isReady(" + u + ")\nRewardAd.getCustomEventType(" + u +
                             ")\nRewardAd.setAdEventListener(" + u + ", listener)\nRewardAd.setAdEventListener(" + u +
                             ", null)\nRewardAd.destory(" + u + ")");
}

jv::Object LastRewardAd() {
  return jv::Class::Find("com.pelorin.reward.RewardManager").GetStatic<jv::Object>("lastAd");
}

TEST_F(SdkJava, RewardEventsFromJavaThreadsReachTheGameOnceEachInOrderNextFrame) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> got;
  bool allOnMain = true;
  auto note = [&](const char* what) {
    // The returned closure outlives this call, so it copies the parameter what. The other captures
    // are locals of the test and can stay references.
    return [&, what] {
      got.push_back(what);
      allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    };
  };
  // The callbacks are passed as clicked, showed, closed, rewarded, which is not the order in which
  // they are run.
  helper->PlayReward(QIVConst::reward_dead_unit_id, note("clicked"), note("showed"), note("closed"), note("rewarded"));
  EXPECT_EQ(JavaCalls(),
            "RewardManager.getRewardAd(M-GameV1-DeadResult-Reward-0001)\n"
            "RewardAd.setAdEventListener(M-GameV1-DeadResult-Reward-0001, listener)\n"
            "RewardAd.show(M-GameV1-DeadResult-Reward-0001)");
  // All four at once, each on its own SDK thread, in the wrong order.
  jv::Object ad = LastRewardAd();
  std::vector<std::string> order = {"close", "rewarded", "impression", "click"};
  jv::Class stringClass = jv::Class::Find("java.lang.String");
  // The Java method takes a String array, which is built here through Java's reflective Array
  // class: made with length 4, then filled one element at a time.
  jv::Object events = jv::Class::Find("java.lang.reflect.Array").CallStatic<jv::Object>("newInstance", stringClass, 4);
  for (int i = 0; i < 4; ++i)
    jv::Class::Find("java.lang.reflect.Array").CallStatic("set", events, i, jv::Box(order[i]));
  // The check after a single frame needs all four events to have been reported by the time this
  // returns.
  ad.Call("fireFromThreads", events);
  EXPECT_TRUE(got.empty());  // nothing runs on an SDK thread
  Frames();
  // The hand-back has a fixed order that does not depend on arrival: close was first in the list
  // above and still comes last, after the reward.
  EXPECT_EQ(got, (std::vector<std::string>{"showed", "clicked", "rewarded", "closed"}));
  EXPECT_TRUE(allOnMain);
  // More frames would repeat the callbacks if a flag stayed raised after it was handed over.
  Frames(3);
  EXPECT_EQ(got.size(), 4u);  // once each
}

// The showed callback starts a Java thread that reports the reward while the hand-back holds the
// lock. The reward has to wait for the next frame, without getting lost and without a deadlock.
TEST_F(SdkJava, AnEventDuringTheHandBackArrivesTheNextFrame) {
  std::vector<std::string> got;
  // Keeps the Java thread beyond the callback so that the test can join it later.
  jv::Object late;
  helper->PlayReward(
      QIVConst::reward_revive_unit_id, {},
      [&] {
        got.push_back("showed");
        // The SDK reports while the game is handing events back: its thread waits for the lock.
        late = LastRewardAd().Call<jv::Object>("fireLater", "rewarded");
        // Gives the Java thread time to reach the lock while this callback still holds it up.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      },
      [&] { got.push_back("closed"); }, [&] { got.push_back("rewarded"); });
  LastRewardAd().Call("fire", "impression");
  Frames();
  EXPECT_EQ(got, std::vector<std::string>{"showed"});
  // Makes sure that the reward is recorded before the next frame runs. Joining inside the callback
  // would hang, since the thread waits for the lock that is held until the hand-back ends.
  late.Call("join");
  Frames();
  EXPECT_EQ(got, (std::vector<std::string>{"showed", "rewarded"}));
}

// An event is kept as a raised flag until a callback for it exists, and the reward callbacks are
// one set, shared by the adverts. A later play therefore receives what an earlier advert left over
// and whatever that advert still reports.
TEST_F(SdkJava, AnEventWithNoCallbackWaitsForTheNextOneAndALaterPlayTakesOverEvents) {
  std::vector<std::string> got;
  helper->PlayReward(QIVConst::reward_dead_unit_id, {}, {}, {}, {});  // no closed callback
  // Kept because the second play makes LastRewardAd return another advert.
  jv::Object first = LastRewardAd();
  first.Call("fire", "close");
  Frames(2);
  EXPECT_TRUE(helper->flags->adRewardclosed);  // still raised
  helper->PlayReward(QIVConst::reward_collection_unit_id, [&] { got.push_back("clicked 2"); }, {},
                     [&] { got.push_back("closed 2"); }, {});
  Frames();
  EXPECT_EQ(got, std::vector<std::string>{"closed 2"});  // before the second advert said anything
  first.Call("fire", "click");  // the first advert's later events reach the second caller
  Frames();
  EXPECT_EQ(got, (std::vector<std::string>{"closed 2", "clicked 2"}));
}

TEST_F(SdkJava, InterstitialEventsReachOnlyInterstitialCallbacks) {
  std::vector<std::string> got;
  // This callback is here to catch a mix-up: an interstitial click sent to the wrong side would
  // add "reward clicked" to the list.
  helper->PlayReward(QIVConst::reward_dead_unit_id, [&] { got.push_back("reward clicked"); }, {}, {}, {});
  helper->PlayIntersitial(QIVConst::interstitial_lose_unit_id, [&] { got.push_back("inter clicked"); },
                          [&] { got.push_back("inter showed"); }, [&] { got.push_back("inter closed"); });
  jv::Object inter = jv::Class::Find("com.pelorin.interstitial.InterstitialManager").GetStatic<jv::Object>("lastAd");
  // Fired in the wrong order on purpose; the hand-back puts them into showed, clicked, closed.
  for (const char* e : {"close", "click", "show"}) inter.Call("fire", e);
  Frames();
  EXPECT_EQ(got, (std::vector<std::string>{"inter showed", "inter clicked", "inter closed"}));
  // The frame above would have lowered the flag if it had run the reward callback, so the list and
  // the flag are checked together.
  EXPECT_FALSE(helper->flags->adRewardclicked);
}

TEST_F(SdkJava, InstallationReportPostsTheFormOneAtATimeAndNeverLogsTheDevice) {
  SettleReports();  // the report the facade sent when it was made
  const std::string device = Application::deviceUniqueIdentifier();
  // An empty id would be found at position 0 of every log line and fail the check at the end for
  // the wrong reason.
  ASSERT_FALSE(device.empty());
  LogCapture log;
  // The report sent by the facade is already in the list, so the test counts from here.
  const size_t before = server.ReceivedSoFar().size();
  PLAnalysis::Analysis();
  PLAnalysis::Analysis();  // the same frame: waits for the first
  EXPECT_TRUE(PLAnalysis::isPending);
  SettleReports();
  auto got = server.ReceivedSoFar();
  // Both reports arrive, which shows that the second one was held back and not dropped.
  ASSERT_EQ(got.size(), before + 2);
  // The device id goes out as it is and the package name in Base64; EncodeForm then escapes the
  // signs that a form cannot carry as they are.
  EXPECT_EQ(got.back().body, Http::EncodeForm({{"analysis", "analysis"},
                                               {"account", device},
                                               {"package", PLAnalysis::Base64Encode(Settings::GetString("packageName", "org.skidline.game"))}}));
  EXPECT_EQ(got.back().contentType, "application/x-www-form-urlencoded");
  EXPECT_TRUE(log.Contains("recorded"));
  // The reply is logged, the form is not: the device id must not turn up in a single line.
  for (const auto& l : log.Lines()) EXPECT_EQ(l.text.find(device), std::string::npos) << l.text;
  EXPECT_FALSE(PLAnalysis::isPending);
}

TEST_F(SdkJava, AFailedOrStalledReportIsLoggedNotRetriedAndTheNextOneStillGoes) {
  SettleReports();
  // 500 is a server that answers with an error, and 0 is one that stalls beyond the client's
  // timeout.
  for (int status : {500, 0}) {
    SCOPED_TRACE(status);
    answer = status;
    LogCapture log;
    const size_t before = server.ReceivedSoFar().size();
    PLAnalysis::Analysis();
    SettleReports();
    std::vector<std::string> errors;
    for (const auto& l : log.Lines())
      if (l.kind == LogKind::Error) errors.push_back(l.text);
    // A failure writes two errors, the address first and then the reason. ASSERT protects the two
    // index reads below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], server.Url("/analysis.php"));
    if (status)
      EXPECT_EQ(errors[1], "HTTP 500");
    else
      EXPECT_NE(errors[1].find("timed out"), std::string::npos) << errors[1];
    // An upper bound is enough to rule out a second attempt, and it does not demand that a stalled
    // request is already in the list.
    EXPECT_LE(server.ReceivedSoFar().size(), before + 1);  // no retry
    EXPECT_FALSE(PLAnalysis::isPending);
  }
  // Frees the handler that may still be stalling before the server is asked to answer normally
  // again.
  release = true;
  answer = 200;
  // A plain copy of the counter. The failed rounds did not raise it, so the next good report must
  // add exactly one.
  const int posted = posts;
  PLAnalysis::Analysis();
  SettleReports();
  EXPECT_EQ(posts, posted + 1);
}

TEST_F(SdkJava, ToastLinksAndSharingGoThroughThePhonesClasses) {
  // eLong arrives in Java as 1, the value of Android's LENGTH_LONG. The sign-in failure in the
  // leaderboard test shows the short form, 0.
  AndroidToast::Toast("Delete completed", AndroidToast::eLong);
  EXPECT_EQ(JavaCalls(), "Toast.show(Delete completed, 1)");

  Calls().CallStatic("clear");
  EXPECT_TRUE(DeviceServices::Get().OpenURL("https://skidline.example/privacy"));
  EXPECT_EQ(JavaCalls(),
            "Activity.startActivity(Intent[android.intent.action.VIEW, data=https://skidline.example/privacy, "
            "category=android.intent.category.BROWSABLE])");

  Calls().CallStatic("clear");
  LogCapture log;
  // A javascript: address must be turned down before an intent is built, so the call returns
  // false, logs the address and leaves the call list empty.
  EXPECT_FALSE(DeviceServices::Get().OpenURL("javascript:alert(1)"));
  EXPECT_EQ(JavaCalls(), "");
  EXPECT_TRUE(log.Contains("refused to open \"javascript:alert(1)\""));

  Calls().CallStatic("clear");
  // The file path must reach the other app as a content address from the file provider, because
  // Android does not let apps hand out plain file paths. The picture, text and title go into a
  // SEND intent, which is wrapped in the CHOOSER that is started.
  AndroidUtil::ShareImage((dir / "tmp.png").string(), "My best drift", "Skidline");
  EXPECT_EQ(JavaCalls(),
            "Activity.runOnUiThread()\n"
            "Activity.startActivity(Intent[android.intent.action.CHOOSER, title=Share, target=Intent["
            "android.intent.action.SEND, type=image/*, flags=1, "
            "android.intent.extra.STREAM=content://org.skidline.game.fileprovider/files/tmp.png, "
            "android.intent.extra.TEXT=My best drift, android.intent.extra.TITLE=Skidline]])");
  EXPECT_EQ(jv::Class::Find("android.app.Activity").GetStatic<std::string>("lastUiThread"), "ui");

  Calls().CallStatic("clear");
  AndroidUtil::BackToHome();
  EXPECT_EQ(JavaCalls(), "Activity.runOnUiThread()\nActivity.moveTaskToBack(false)");
}

// On the phone the sign-in answers a frame later, so the first press opens no board and the player
// has to press again once google_success is set.
TEST_F(SdkJava, LeaderboardOpensOnAPressAfterTheSignInAnswered) {
  auto* gps = GameObject::Create("GooglePlaySetting")->AddComponent<GooglePlaySetting>();
  gps->leader_board_id = {"board-endless"};
  gps->ShowLeaderBoard(0);  // starts the sign-in; its answer comes in the next frame
  EXPECT_FALSE(gps->google_success);
  EXPECT_EQ(JavaCalls(), "GameServices.signIn()");
  Frames();
  EXPECT_TRUE(gps->google_success);
  gps->ShowLeaderBoard(0);
  gps->UpdateLeaderBoard(0, 77);
  // The list was not cleared in between, so it still begins with the sign-in. It has no second
  // one, which shows that the later calls used the first.
  EXPECT_EQ(JavaCalls(),
            "GameServices.signIn()\nGameServices.showLeaderboard(board-endless)\n"
            "GameServices.submitScore(board-endless, 77)");

  // A failed sign-in toasts "connection failure" on the phone.
  Engine::Get().Shutdown();
  Engine::Get().Init();
  // New services start without the sign-in made above. The shutdown also ended the scene of gps,
  // so the rest of the test uses fresh.
  DeviceServices::Set(std::make_unique<AndroidDeviceServices>());
  auto* fresh = GameObject::Create("GooglePlaySetting")->AddComponent<GooglePlaySetting>();
  fresh->leader_board_id = {"board-endless"};
  jv::Class services = jv::Class::Find("org.skidline.player.GameServices");
  Calls().CallStatic("clear");
  // Flip the stand-in's switch through reflection on its public static field.
  services.AsObject().Call<jv::Object>("getField", "signInSucceeds").Call("setBoolean", nullptr, false);
  fresh->ShowLeaderBoard(0);
  Frames();
  EXPECT_FALSE(fresh->google_success);
  // The failure brings the toast after one frame, and no showLeaderboard line follows.
  EXPECT_EQ(JavaCalls(), "GameServices.signIn()\nToast.show(connection failure, 0)");
  // The Java field lives as long as the JVM and would make the sign-in fail in later tests too.
  // The checks before it are EXPECT, which carry on after a failure, so this line is still
  // reached.
  services.AsObject().Call<jv::Object>("getField", "signInSucceeds").Call("setBoolean", nullptr, true);
}

}  // namespace
