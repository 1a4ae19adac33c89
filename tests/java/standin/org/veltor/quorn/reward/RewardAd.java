package org.veltor.quorn.reward;

import standin.Calls;

public class RewardAd {
  public interface RewardEventListener {
    void onRewardAdClicked(RewardAd ad);
    void onRewardAdImpression(RewardAd ad);
    void onRewardAdClosed();
    void onRewarded(Object rewardTerm);
  }

  public enum EventType { REWARD_VIDEO, INTERACTIVE }

  public final String unitId;
  private volatile RewardEventListener listener;
  private boolean shown;

  public RewardAd(String unitId) { this.unitId = unitId; }

  public boolean isExpired() { Calls.add("RewardAd.isExpired(" + unitId + ")"); return false; }
  public boolean isShown() { Calls.add("RewardAd.isShown(" + unitId + ")"); return shown; }
  public boolean isReady() { Calls.add("RewardAd.isReady(" + unitId + ")"); return true; }
  public boolean destory() { Calls.add("RewardAd.destory(" + unitId + ")"); return true; }
  public Object getCustomEventType() { Calls.add("RewardAd.getCustomEventType(" + unitId + ")"); return EventType.REWARD_VIDEO; }

  public void setAdEventListener(RewardEventListener l) {
    Calls.add("RewardAd.setAdEventListener(" + unitId + ", " + (l == null ? "null" : "listener") + ")");
    listener = l;
  }

  public void show() {
    Calls.add("RewardAd.show(" + unitId + ")");
    shown = true;
  }

  // Test hooks: the SDK reports events on threads of its own.
  public void fire(String event) {
    RewardEventListener l = listener;
    if (l == null) return;
    switch (event) {
      case "click": l.onRewardAdClicked(this); break;
      case "impression": l.onRewardAdImpression(this); break;
      case "close": l.onRewardAdClosed(); break;
      case "rewarded": l.onRewarded("100 diamonds"); break;
      default: throw new IllegalArgumentException(event);
    }
  }

  // Fires each event on its own thread, all at once, and waits for them.
  public void fireFromThreads(String[] events) throws InterruptedException {
    Thread[] ts = new Thread[events.length];
    for (int i = 0; i < events.length; ++i) {
      final String e = events[i];
      ts[i] = new Thread(() -> fire(e), "sdk-" + i);
    }
    for (Thread t : ts) t.start();
    for (Thread t : ts) t.join();
  }

  // Fires on a background thread and returns at once.
  public Thread fireLater(final String event) {
    Thread t = new Thread(() -> fire(event), "sdk-later");
    t.start();
    return t;
  }
}
