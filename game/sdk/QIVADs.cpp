/*
 * Joins Java advert events to C++ actions. Each callback class keeps its actions in a shared block
 * and builds a Java proxy whose handler picks an action by method name. The advert classes fill
 * that block and set or unset the proxy as the Java object's listener.
 */
#include "sdk/QIVADs.hpp"

#include "sdk/QIVConst.hpp"

namespace jv = engine::java;

namespace {
// Runs an action outside the actions' own lock, so an action may replace the actions.
template <class A>
void Run(const std::shared_ptr<A>& actions, ADAction A::*which) {
  // The action is copied under the lock and run after it is released. The mutex is not recursive,
  // so an action that called Set while it was held would deadlock.
  ADAction a;
  {
    std::lock_guard lock(actions->m);
    a = (*actions).*which;
  }
  if (a) a();
}
}  // namespace

jRewardADCallback::jRewardADCallback() {
  // The handler captures the shared block, not this, so the block lives as long as the handler
  // does.
  auto a = actions_;
  proxy_ = jv::NewProxy(QIVConst::package_ADRewardCallback, [a](const std::string& m, const std::vector<jv::Object>&) {
    if (m == "onRewardAdClicked") Run(a, &Actions::click);
    else if (m == "onRewardAdImpression") Run(a, &Actions::impression);
    else if (m == "onRewardAdClosed") Run(a, &Actions::close);
    else if (m == "onRewarded") Run(a, &Actions::rewarded);
    return jv::Object();
  });
}

void jRewardADCallback::Set(ADAction click, ADAction impression, ADAction close, ADAction rewarded) {
  std::lock_guard lock(actions_->m);
  actions_->click = std::move(click);
  actions_->impression = std::move(impression);
  actions_->close = std::move(close);
  actions_->rewarded = std::move(rewarded);
}

jInterstitialCallback::jInterstitialCallback() {
  auto a = actions_;
  proxy_ = jv::NewProxy(QIVConst::package_ADIntersitialCallback, [a](const std::string& m, const std::vector<jv::Object>&) {
    if (m == "onInterstitialAdClicked") Run(a, &Actions::click);
    else if (m == "onInterstitialAdShow") Run(a, &Actions::show);
    else if (m == "onInterstitialAdClosed") Run(a, &Actions::close);
    return jv::Object();
  });
}

void jInterstitialCallback::Set(ADAction click, ADAction show, ADAction close) {
  std::lock_guard lock(actions_->m);
  actions_->click = std::move(click);
  actions_->show = std::move(show);
  actions_->close = std::move(close);
}

void RewardAD::RegisterCallback(ADAction click, ADAction impression, ADAction close, ADAction rewarded) {
  // Actions go in before the proxy is handed over, so the first event already finds them.
  listener.Set(std::move(click), std::move(impression), std::move(close), std::move(rewarded));
  obj.Call("setAdEventListener", listener.proxy());
}

void RewardAD::UnregisterCallback() {
  // Emptied first, so an event arriving before the listener is removed does nothing.
  listener.Clear();
  obj.Call("setAdEventListener", nullptr);
}

void InterstitialAD::RegisterCallback(ADAction click, ADAction show, ADAction close) {
  listener.Set(std::move(click), std::move(show), std::move(close));
  obj.Call("setAdEventListener", listener.proxy());
}

void InterstitialAD::UnregisterCallback() {
  listener.Clear();
  obj.Call("setAdEventListener", nullptr);
}
