package com.pelorin.reward;

import android.app.Activity;
import java.util.HashSet;
import java.util.Set;
import org.veltor.quorn.reward.RewardAd;
import standin.Calls;

public class RewardManager {
  private static final RewardManager instance = new RewardManager();
  public static final Set<String> cached = new HashSet<>();
  public static volatile RewardAd lastAd;

  public static RewardManager getInstance() { return instance; }

  public void preLoadAd(Activity activity, String unitId) { Calls.add("RewardManager.preLoadAd(" + unitId + ")"); }

  public boolean isCachedRewardAd(String unitId) {
    Calls.add("RewardManager.isCachedRewardAd(" + unitId + ")");
    synchronized (cached) { return cached.contains(unitId); }
  }

  public RewardAd getRewardAd(Activity activity, String unitId) {
    Calls.add("RewardManager.getRewardAd(" + unitId + ")");
    lastAd = new RewardAd(unitId);
    return lastAd;
  }

  public int getBreakThroughFailCount(Activity activity) { Calls.add("RewardManager.getBreakThroughFailCount()"); return 3; }
  public int getRespageNoThanksShowTime(Activity activity) { Calls.add("RewardManager.getRespageNoThanksShowTime()"); return 2; }
}
