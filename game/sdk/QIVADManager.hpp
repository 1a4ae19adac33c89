#pragma once
// The SDK's three advert managers (rewarded, interstitial, banner) and the pacing values they
// hold. Each call fetches the manager object again through its static "getInstance".
#include <memory>
#include <string>

#include "engine/java/Java.hpp"

class RewardAD;
class InterstitialAD;

class QIVADManager {
 public:
  static engine::java::Object RewardADManager();
  static engine::java::Object InterstitialManager();
  static engine::java::Object BannerManager();

  static void requestRewardADAsync(const std::string& unit_id);
  static void requestInterstitialADAsync(const std::string& unit_id);
  static bool isRewardCachedAd(const std::string& unit_id);
  static bool isInterstitialCacheddAD(const std::string& unit_id);
  static std::shared_ptr<RewardAD> getRewardAd(const std::string& unit_id);
  static std::shared_ptr<InterstitialAD> getInterstitialAd(const std::string& unit_id);
  static void LoadBanner();
  static void ShowBanner();
  static void HideBanner();
  static bool IsBannerShown();

  class QIVADCloudControl {
   public:
    static int getInterstitialStartGameCount();
    static int getInterstitialPlayGameTime();
    static int getInterstitialFailGameCount();
    static bool getBannerShouldShow();
    static int getRewardBreakThroughFailCount();
    static int getRespageNoThanksShowTime();
    static int getInterstitialBreakThroughSucccessCount();
    static int getInterstitialBreakThroughFailCount();
    static int getLevelVideoInterAdCount();
    static int getGifeBoxInterAdCount();
  };

  // Class handles, made on first use and kept.
  static engine::java::Class RewardManagerClz();
  static engine::java::Class BannerManagerClz();
  static engine::java::Class InterstitialManagerClz();
};
