#pragma once
// The one facade of the advert SDK for the game. It asks once whether the SDK is there
// (IsEnvReady), refuses every operation when it is not, and hands advert events to the game on
// the main thread, once per frame, in a fixed order.
//
//   if (QIVADHelper::Instance()->IsEnvReady()) QIVAnalytics::Click(...);
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

class RewardAD;
class InterstitialAD;

class QIVADHelper : public engine::Component {
  SKID_COMPONENT(QIVADHelper)

 public:
  using Callback = std::function<void()>;

  // The facade; made on first use (on an object "QIVAsyncHelper" of the active scene), and made
  // again after a scene load destroyed it.
  static QIVADHelper* Instance();

  // The environment check: sends the installation report, then asks for the three managers and
  // the analytics class. Run once, when the facade is made.
  static bool EnvReady();
  bool IsEnvReady() const { return env_ready; }
  // Stands in for the check (tests of screens that send analytics).
  void SetEnvReady(bool ready) { env_ready = ready; }

  void PreloadReward(const std::string& unit_id);
  void PreloadIntersitial(const std::string& unit_id);
  void PlayReward(const std::string& unitId, Callback clickedCallback, Callback showedCallback,
                  Callback closedCallback, Callback rewardedCallback);
  void PlayIntersitial(const std::string& unitId, Callback clickedCallback, Callback showedCallback,
                       Callback closedCallback);
  bool IsBannerShown();
  void ShowBanner();
  void HideBanner();
  void RefreshBanner();
  bool IsRewardCached(const std::string& unitID);
  bool IsInterstitialCached(const std::string& unitID);
  bool IsRewardCached();
  bool IsInterstitialCached();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The event flags, raised by the adverts' listeners on any thread under `locker`. They live
  // apart from the component so that a listener firing after a scene load finds them still there.
  struct Flags {
    std::recursive_mutex locker;
    bool adRewardclicked = false, adRewardshowed = false, adRewardclosed = false, adRewarded = false;
    bool adIntersitialclicked = false, adIntersitialshowed = false, adIntersitialclosed = false;
  };
  std::shared_ptr<Flags> flags = std::make_shared<Flags>();

  std::shared_ptr<InterstitialAD> intersitialAD;
  std::shared_ptr<RewardAD> rewardAD;
  bool env_ready = false;
  Callback adRewardClickedCallback, adRewardShowedCallback, adRewardClosedCallback, adRewardRewardedCallback;
  Callback adIntersitialClickCallback, adIntersitialShowedCallback, adIntersitialClosedCallback;

  // Hands the raised events to their callbacks (each frame, from Update).
  void HandBack();

 private:
  // Adverts replaced by a later play still report to the facade, as the SDK keeps their
  // listeners; their wrappers are kept so those listeners stay connected.
  std::vector<std::shared_ptr<RewardAD>> earlierRewards_;
  std::vector<std::shared_ptr<InterstitialAD>> earlierInterstitials_;
};
