package org.skidline.player;

import android.app.Activity;

// The player's activity, as the engine's Android side publishes it.
public class GamePlayer {
  public static Activity currentActivity = new Activity();
}
