package com.pelorin.banner;

import android.app.Activity;
import standin.Calls;

public class BannerAdManager {
  private static final BannerAdManager instance = new BannerAdManager();
  private volatile boolean shown;

  public static BannerAdManager getInstance() { return instance; }

  public void loadBannerAd() { Calls.add("BannerAdManager.loadBannerAd()"); }
  public void setBannerAdShow(boolean show) {
    Calls.add("BannerAdManager.setBannerAdShow(" + show + ")");
    shown = show;
  }
  public boolean isBannerAdShow() { Calls.add("BannerAdManager.isBannerAdShow()"); return shown; }
  public boolean isGameBannerShow(Activity a) { Calls.add("BannerAdManager.isGameBannerShow()"); return true; }
}
