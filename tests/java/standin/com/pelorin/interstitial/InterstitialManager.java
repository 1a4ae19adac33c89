package com.pelorin.interstitial;

import android.app.Activity;
import java.util.HashSet;
import java.util.Set;
import org.veltor.quorn.interstitial.InterstitialAd;
import standin.Calls;

public class InterstitialManager {
  private static final InterstitialManager instance = new InterstitialManager();
  public static final Set<String> cached = new HashSet<>();
  public static volatile InterstitialAd lastAd;

  public static InterstitialManager getInstance() { return instance; }

  public void preLoadAd(Activity activity, String unitId) { Calls.add("InterstitialManager.preLoadAd(" + unitId + ")"); }

  public boolean isCachedInterstitialAd(Activity activity, String unitId) {
    Calls.add("InterstitialManager.isCachedInterstitialAd(" + unitId + ")");
    synchronized (cached) { return cached.contains(unitId); }
  }

  public InterstitialAd getInterstitialAd(Activity activity, String unitId) {
    Calls.add("InterstitialManager.getInterstitialAd(" + unitId + ")");
    lastAd = new InterstitialAd(unitId);
    return lastAd;
  }

  public int getStartGameCount(Activity a) { Calls.add("InterstitialManager.getStartGameCount()"); return 11; }
  public int getPlayGameTime(Activity a) { Calls.add("InterstitialManager.getPlayGameTime()"); return 12; }
  public int getFailGameCount(Activity a) { Calls.add("InterstitialManager.getFailGameCount()"); return 13; }
  public int getBreakThroughSuccessCount(Activity a) { Calls.add("InterstitialManager.getBreakThroughSuccessCount()"); return 14; }
  public int getBreakThroughFailCount(Activity a) { Calls.add("InterstitialManager.getBreakThroughFailCount()"); return 15; }
  public int getLevelVideoInterAdCount(Activity a) { Calls.add("InterstitialManager.getLevelVideoInterAdCount()"); return 16; }
  public int getGifeBoxInterAdCount(Activity a) { Calls.add("InterstitialManager.getGifeBoxInterAdCount()"); return 17; }
}
