/*
 * Carries advert requests to QIVADManager and advert events back to the game's callbacks. A play
 * stores its callbacks, fetches an advert, registers listeners that only raise flags, and shows
 * it. Update later runs HandBack, which turns raised flags into callback calls. The listeners
 * touch nothing but the shared Flags object, so its lock is what keeps the two sides apart.
 */
#include "sdk/QIVADHelper.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/java/Java.hpp"
#include "sdk/PLAnalysis.hpp"
#include "sdk/QIVADManager.hpp"
#include "sdk/QIVADs.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "sdk/SdkRuntime.hpp"

using engine::Debug;

namespace {
engine::Ref<QIVADHelper> g_instance;

// An action for a listener: raise one flag under the lock, nothing else.
std::function<void()> Raise(const std::shared_ptr<QIVADHelper::Flags>& f, bool QIVADHelper::Flags::*flag) {
  // The captured shared_ptr keeps the flags alive as long as the listener, and the member pointer
  // lets one function serve all the flags.
  return [f, flag] {
    std::lock_guard lock(f->locker);
    (*f).*flag = true;
  };
}
}  // namespace

QIVADHelper* QIVADHelper::Instance() {
  if (QIVADHelper* h = g_instance.Get()) return h;
  auto* obj = engine::GameObject::Create("QIVAsyncHelper");
  QIVADHelper* h = obj->AddComponent<QIVADHelper>();
  g_instance = h;
  return h;
}

void QIVADHelper::Awake() { env_ready = EnvReady(); }

void QIVADHelper::OnDestroy() {
  // Clears the reference only if it still points here, so a newer facade is not forgotten when an
  // older one goes.
  if (g_instance.Get() == this) g_instance = nullptr;
}

bool QIVADHelper::EnvReady() {
  if (!SdkRuntime::Start()) {
    Debug::Log("SDK: no Java side; analytics and adverts are off");
    return false;
  }
  // Sent before the managers are asked for, so it goes out even if one of them is absent; without
  // a Java side it is not sent.
  PLAnalysis::Analysis();
  // Each step is asked only if the one before it answered. Without an interstitial manager, for
  // example, neither the banner manager nor the analytics class is asked for, and the result is
  // false.
  const bool reward = static_cast<bool>(QIVADManager::RewardADManager());
  const bool interstitial = reward && QIVADManager::InterstitialManager();
  const bool banner = interstitial && QIVADManager::BannerManager();
  const bool analytics = banner && QIVAnalytics::Instance();
  if (!analytics) Debug::LogWarning("SDK: the environment is not ready: " + engine::java::LastError());
  return analytics;
}

void QIVADHelper::PreloadReward(const std::string& unit_id) {
  if (env_ready) QIVADManager::requestRewardADAsync(unit_id);
}

void QIVADHelper::PreloadIntersitial(const std::string& unit_id) {
  if (env_ready) QIVADManager::requestInterstitialADAsync(unit_id);
}

// When the environment is not ready the callbacks are neither stored nor called, so a caller must
// not wait for the close event. Otherwise they replace those of the previous reward play.
void QIVADHelper::PlayReward(const std::string& unitId, Callback clickedCallback, Callback showedCallback,
                             Callback closedCallback, Callback rewardedCallback) {
  if (!env_ready) return;
  {
    // HandBack reads the callbacks under the same lock. The block gives it up before the advert is
    // fetched and shown, though during a call from a callback HandBack still holds it.
    std::lock_guard lock(flags->locker);
    adRewardClickedCallback = std::move(clickedCallback);
    adRewardShowedCallback = std::move(showedCallback);
    adRewardClosedCallback = std::move(closedCallback);
    adRewardRewardedCallback = std::move(rewardedCallback);
  }
  // Earlier and new adverts raise the same flags, so a late event of the earlier one reaches the
  // callbacks of the newer play.
  if (rewardAD) earlierRewards_.push_back(rewardAD);
  rewardAD = QIVADManager::getRewardAd(unitId);
  // Registered before show, so that the first event already finds its listener.
  rewardAD->RegisterCallback(Raise(flags, &Flags::adRewardclicked), Raise(flags, &Flags::adRewardshowed),
                             Raise(flags, &Flags::adRewardclosed), Raise(flags, &Flags::adRewarded));
  rewardAD->show();
}

// Takes the same course as PlayReward, without a reward event and with its own flags and
// callbacks.
void QIVADHelper::PlayIntersitial(const std::string& unitId, Callback clickedCallback, Callback showedCallback,
                                  Callback closedCallback) {
  if (!env_ready) return;
  {
    std::lock_guard lock(flags->locker);
    adIntersitialClickCallback = std::move(clickedCallback);
    adIntersitialShowedCallback = std::move(showedCallback);
    adIntersitialClosedCallback = std::move(closedCallback);
  }
  if (intersitialAD) earlierInterstitials_.push_back(intersitialAD);
  intersitialAD = QIVADManager::getInterstitialAd(unitId);
  intersitialAD->RegisterCallback(Raise(flags, &Flags::adIntersitialclicked),
                                  Raise(flags, &Flags::adIntersitialshowed),
                                  Raise(flags, &Flags::adIntersitialclosed));
  intersitialAD->show();
}

bool QIVADHelper::IsBannerShown() { return env_ready && QIVADManager::IsBannerShown(); }
void QIVADHelper::ShowBanner() {
  if (env_ready) QIVADManager::ShowBanner();
}
void QIVADHelper::HideBanner() {
  if (env_ready) QIVADManager::HideBanner();
}
void QIVADHelper::RefreshBanner() {
  if (env_ready) QIVADManager::LoadBanner();
}
bool QIVADHelper::IsRewardCached(const std::string& unitID) { return env_ready && QIVADManager::isRewardCachedAd(unitID); }
bool QIVADHelper::IsInterstitialCached(const std::string& unitID) {
  return env_ready && QIVADManager::isInterstitialCacheddAD(unitID);
}
// True as soon as one of these units has an advert ready. A reward unit used elsewhere counts here
// only once its id is added.
bool QIVADHelper::IsRewardCached() {
  return IsRewardCached("M-GameV1-DeadResult-Reward-0001") || IsRewardCached("M-GameV1-PropCollection-Reward-0003") ||
         IsRewardCached("M-GameV1-RevivePage-Reward-0002");
}
bool QIVADHelper::IsInterstitialCached() {
  return IsInterstitialCached("M-GameV1-BreakThrough-Inter-0005") || IsInterstitialCached("M-GameV1-GameFail-Inter-0004");
}

void QIVADHelper::Update() { HandBack(); }

// A flag holds one bit, so the same event raised twice between two frames is delivered once.
// Listeners on other threads wait for the lock until all callbacks have run, and their events come
// with the next frame.
void QIVADHelper::HandBack() {
  std::lock_guard lock(flags->locker);  // re-entrant: a callback may start another advert
  Flags& f = *flags;
  // cb refers to the member itself, hence the copy before the call. With lowerFirst false, the
  // same flag raised on this thread during the callback is cleared along with the current event;
  // with true it stays up for the next frame.
  auto deliver = [](bool& flag, const Callback& cb, bool lowerFirst) {
    if (!flag || !cb) return;  // an event with no callback stays raised for the next one
    if (lowerFirst) flag = false;
    Callback run = cb;  // the callback may replace itself
    run();
    if (!lowerFirst) flag = false;
  };
  // If all four reward flags rose since the last frame, the order is showed, clicked, rewarded,
  // closed, so a closed callback that moves the game on runs after the reward was given.
  deliver(f.adRewardshowed, adRewardShowedCallback, false);
  deliver(f.adRewardclicked, adRewardClickedCallback, false);
  deliver(f.adRewarded, adRewardRewardedCallback, false);
  deliver(f.adRewardclosed, adRewardClosedCallback, false);
  deliver(f.adIntersitialshowed, adIntersitialShowedCallback, false);
  deliver(f.adIntersitialclicked, adIntersitialClickCallback, false);
  // Lowered first, so if the callback plays another interstitial whose close is reported at once
  // on this thread, that event is kept.
  deliver(f.adIntersitialclosed, adIntersitialClosedCallback, true);
}
