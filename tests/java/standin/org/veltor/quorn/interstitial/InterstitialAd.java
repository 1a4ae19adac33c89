package org.veltor.quorn.interstitial;

import standin.Calls;

public class InterstitialAd {
  public interface InterstitialEventListener {
    void onInterstitialAdClicked();
    void onInterstitialAdShow();
    void onInterstitialAdClosed();
  }

  public final String unitId;
  private volatile InterstitialEventListener listener;

  public InterstitialAd(String unitId) { this.unitId = unitId; }

  public boolean isExpired() { Calls.add("InterstitialAd.isExpired(" + unitId + ")"); return false; }
  public boolean isShown() { Calls.add("InterstitialAd.isShown(" + unitId + ")"); return false; }
  public boolean isReady() { Calls.add("InterstitialAd.isReady(" + unitId + ")"); return true; }
  public boolean destory() { Calls.add("InterstitialAd.destory(" + unitId + ")"); return true; }

  public void setAdEventListener(InterstitialEventListener l) {
    Calls.add("InterstitialAd.setAdEventListener(" + unitId + ", " + (l == null ? "null" : "listener") + ")");
    listener = l;
  }

  public void show() { Calls.add("InterstitialAd.show(" + unitId + ")"); }

  public void fire(String event) {
    InterstitialEventListener l = listener;
    if (l == null) return;
    switch (event) {
      case "click": l.onInterstitialAdClicked(); break;
      case "show": l.onInterstitialAdShow(); break;
      case "close": l.onInterstitialAdClosed(); break;
      default: throw new IllegalArgumentException(event);
    }
  }
}
