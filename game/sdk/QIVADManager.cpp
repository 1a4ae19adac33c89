/*
 * Turns each advert request or question into a call by name on one of three Java managers, for
 * rewards, interstitials and banners. A class handle is looked up once and kept, while the manager
 * object is fetched through getInstance each time. Method names are strings and must match the
 * Java side exactly, as a misspelling still compiles. QIVADHelper asks for all three managers
 * first and makes its requests only when it found them.
 */
#include "sdk/QIVADManager.hpp"

#include "engine/core/Debug.hpp"
#include "sdk/AndroidUtil.hpp"
#include "sdk/QIVADs.hpp"
#include "sdk/QIVConst.hpp"

namespace jv = engine::java;
using Cloud = QIVADManager::QIVADCloudControl;

namespace {
// Fills the slot on the first lookup that succeeds. A failed one leaves it empty, so the next call
// tries again and can still find a class that appears later.
jv::Class Kept(jv::Class& slot, const char* name) {
  if (!slot) slot = jv::Class::Find(name);
  return slot;
}
jv::Object Manager(const jv::Class& cls) { return cls.CallStatic<jv::Object>("getInstance"); }
}  // namespace

jv::Class QIVADManager::RewardManagerClz() {
  // Each accessor has its own slot, created on the first call and not at program start, when the
  // JVM may not be running.
  static jv::Class c;
  return Kept(c, QIVConst::package_ADRewardManager);
}
jv::Class QIVADManager::BannerManagerClz() {
  static jv::Class c;
  return Kept(c, QIVConst::package_BannerManager);
}
jv::Class QIVADManager::InterstitialManagerClz() {
  static jv::Class c;
  return Kept(c, QIVConst::package_ADInterstitialManager);
}

// The three manager getters also serve EnvReady as its test of presence: an empty object means the
// manager is not there.
jv::Object QIVADManager::RewardADManager() { return Manager(RewardManagerClz()); }
jv::Object QIVADManager::InterstitialManager() { return Manager(InterstitialManagerClz()); }
jv::Object QIVADManager::BannerManager() { return Manager(BannerManagerClz()); }

// Returns nothing about the outcome; whether an advert is ready is learnt from isRewardCachedAd.
void QIVADManager::requestRewardADAsync(const std::string& unit_id) {
  engine::Debug::Log("Going to request Reward AD");
  RewardADManager().Call("preLoadAd", AndroidUtil::currentActivity(), unit_id);
}

void QIVADManager::requestInterstitialADAsync(const std::string& unit_id) {
  engine::Debug::Log("Going to request interstitial AD");
  InterstitialManager().Call("preLoadAd", AndroidUtil::currentActivity(), unit_id);
}

bool QIVADManager::isRewardCachedAd(const std::string& unit_id) {
  // Takes the unit id alone, while the interstitial check below also passes the activity. The
  // argument list is part of the Java signature, so the two cannot be made alike from this side.
  return RewardADManager().Call<bool>("isCachedRewardAd", unit_id);
}

bool QIVADManager::isInterstitialCacheddAD(const std::string& unit_id) {
  return InterstitialManager().Call<bool>("isCachedInterstitialAd", AndroidUtil::currentActivity(), unit_id);
}

std::shared_ptr<RewardAD> QIVADManager::getRewardAd(const std::string& unit_id) {
  // Makes a new wrapper on each call, even for the same unit. QIVADHelper holds on to it so that
  // the listeners stay connected.
  return std::make_shared<RewardAD>(
      RewardADManager().Call<jv::Object>("getRewardAd", AndroidUtil::currentActivity(), unit_id));
}

std::shared_ptr<InterstitialAD> QIVADManager::getInterstitialAd(const std::string& unit_id) {
  return std::make_shared<InterstitialAD>(
      InterstitialManager().Call<jv::Object>("getInterstitialAd", AndroidUtil::currentActivity(), unit_id));
}

void QIVADManager::LoadBanner() { BannerManager().Call("loadBannerAd"); }
// Showing and hiding are the same Java call with opposite values; loading is a separate request.
void QIVADManager::ShowBanner() { BannerManager().Call("setBannerAdShow", true); }
void QIVADManager::HideBanner() { BannerManager().Call("setBannerAdShow", false); }
bool QIVADManager::IsBannerShown() { return BannerManager().Call<bool>("isBannerAdShow"); }

// This and the getters below ask the Java manager each time and keep nothing, so two calls may
// give different values.
int Cloud::getInterstitialStartGameCount() {
  return InterstitialManager().Call<int>("getStartGameCount", AndroidUtil::currentActivity());
}
int Cloud::getInterstitialPlayGameTime() {
  return InterstitialManager().Call<int>("getPlayGameTime", AndroidUtil::currentActivity());
}
int Cloud::getInterstitialFailGameCount() {
  return InterstitialManager().Call<int>("getFailGameCount", AndroidUtil::currentActivity());
}
// Not to be confused with isBannerAdShow, which takes no activity and answers IsBannerShown.
bool Cloud::getBannerShouldShow() { return BannerManager().Call<bool>("isGameBannerShow", AndroidUtil::currentActivity()); }
// The reward and the interstitial manager both have a getBreakThroughFailCount. This asks the
// reward one, getInterstitialBreakThroughFailCount the other; swapping the managers would still
// compile.
int Cloud::getRewardBreakThroughFailCount() {
  return RewardADManager().Call<int>("getBreakThroughFailCount", AndroidUtil::currentActivity());
}
int Cloud::getRespageNoThanksShowTime() {
  return RewardADManager().Call<int>("getRespageNoThanksShowTime", AndroidUtil::currentActivity());
}
// The C++ name has one more c than the Java name in the string, so the one cannot be copied from
// the other.
int Cloud::getInterstitialBreakThroughSucccessCount() {
  return InterstitialManager().Call<int>("getBreakThroughSuccessCount", AndroidUtil::currentActivity());
}
int Cloud::getInterstitialBreakThroughFailCount() {
  return InterstitialManager().Call<int>("getBreakThroughFailCount", AndroidUtil::currentActivity());
}
int Cloud::getLevelVideoInterAdCount() {
  return InterstitialManager().Call<int>("getLevelVideoInterAdCount", AndroidUtil::currentActivity());
}
// The unusual spelling is also in the Java name, so renaming this method must leave the string
// alone.
int Cloud::getGifeBoxInterAdCount() {
  return InterstitialManager().Call<int>("getGifeBoxInterAdCount", AndroidUtil::currentActivity());
}
