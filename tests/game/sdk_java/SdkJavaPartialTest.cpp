/*
 * Runs the advert facade in a JVM that lacks the BannerAdManager class and checks that the
 * environment is logged as not ready and that later advert calls stay away from Java.
 */
#include "SdkWorld.hpp"
#include "engine/core/Debug.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"

namespace {

using SdkPartial = SdkWorld;

TEST_F(SdkPartial, AMissingManagerClassMakesTheEnvironmentNotReady) {
  engine::LogCapture log;
  QIVADHelper* h = QIVADHelper::Instance();
  // Without this, a JVM that failed to start would also look like an environment that is not
  // ready.
  ASSERT_TRUE(engine::java::VmRunning());
  EXPECT_FALSE(h->IsEnvReady());
  EXPECT_TRUE(log.Contains("SDK: the environment is not ready: "));
  EXPECT_TRUE(log.Contains("BannerAdManager"));
  // Every operation is refused: nothing reaches Java.
  Calls().CallStatic("clear");
  h->PlayReward("M-GameV1-DeadResult-Reward-0001", {}, {}, {}, {});
  h->PreloadIntersitial("M-GameV1-GameFail-Inter-0004");
  h->ShowBanner();
  EXPECT_FALSE(h->IsRewardCached());
  EXPECT_FALSE(h->IsBannerShown());
  EXPECT_EQ(JavaCalls(), "");
}

}  // namespace
