#pragma once
// One Java advert each, with the proxy that receives its events. The SDK may call the proxy on
// threads of its own: the actions it runs must only raise flags (QIVADHelper hands the events
// to the game on the main thread).
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/java/Java.hpp"

using ADAction = std::function<void()>;

// Implements RewardAd$RewardEventListener: onRewardAdClicked → click, onRewardAdImpression →
// impression, onRewardAdClosed → close, onRewarded → rewarded. Empty actions do nothing.
class jRewardADCallback {
 public:
  jRewardADCallback();
  void Set(ADAction click, ADAction impression, ADAction close, ADAction rewarded);
  void Clear() { Set({}, {}, {}, {}); }
  const engine::java::Object& proxy() const { return proxy_; }

 private:
  struct Actions {
    std::mutex m;
    ADAction click, impression, close, rewarded;
  };
  std::shared_ptr<Actions> actions_ = std::make_shared<Actions>();
  engine::java::Object proxy_;
};

// Implements InterstitialAd$InterstitialEventListener: onInterstitialAdClicked → click,
// onInterstitialAdShow → show, onInterstitialAdClosed → close.
class jInterstitialCallback {
 public:
  jInterstitialCallback();
  void Set(ADAction click, ADAction show, ADAction close);
  void Clear() { Set({}, {}, {}); }
  const engine::java::Object& proxy() const { return proxy_; }

 private:
  struct Actions {
    std::mutex m;
    ADAction click, show, close;
  };
  std::shared_ptr<Actions> actions_ = std::make_shared<Actions>();
  engine::java::Object proxy_;
};

class RewardAD {
 public:
  explicit RewardAD(engine::java::Object obj) : obj(std::move(obj)) {}
  bool isExpired() const { return obj.Call<bool>("isExpired"); }
  bool isShown() const { return obj.Call<bool>("isShown"); }
  bool isReady() const { return obj.Call<bool>("isReady"); }
  void destory() const { obj.Call<bool>("destory"); }
  std::string getCustomEventType() const { return obj.Call<engine::java::Object>("getCustomEventType").ToString(); }
  void RegisterCallback(ADAction click, ADAction impression, ADAction close, ADAction rewarded);
  void UnregisterCallback();
  void show() const { obj.Call("show"); }

  engine::java::Object obj;
  jRewardADCallback listener;
};

class InterstitialAD {
 public:
  explicit InterstitialAD(engine::java::Object obj) : obj(std::move(obj)) {}
  bool isExpired() const { return obj.Call<bool>("isExpired"); }
  bool isShown() const { return obj.Call<bool>("isShown"); }
  bool isReady() const { return obj.Call<bool>("isReady"); }
  void destory() const { obj.Call<bool>("destory"); }
  void RegisterCallback(ADAction click, ADAction show, ADAction close);
  void UnregisterCallback();
  void show() const { obj.Call("show"); }

  engine::java::Object obj;
  jInterstitialCallback listener;
};
