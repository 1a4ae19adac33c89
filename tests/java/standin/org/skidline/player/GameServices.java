package org.skidline.player;

import android.app.Activity;
import standin.Calls;

// The game-services client as the engine's Android side wraps it: sign-in answers later, on a
// thread of its own.
public class GameServices {
  public static volatile boolean signInSucceeds = true;

  public static void signIn(Activity activity, Runnable onSuccess, Runnable onFailure) {
    Calls.add("GameServices.signIn()");
    final boolean ok = signInSucceeds;
    Thread t = new Thread(() -> (ok ? onSuccess : onFailure).run(), "games-client");
    t.start();
    try {
      t.join();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  public static void showLeaderboard(Activity activity, String boardId) {
    Calls.add("GameServices.showLeaderboard(" + boardId + ")");
  }

  public static void submitScore(String boardId, long score) {
    Calls.add("GameServices.submitScore(" + boardId + ", " + score + ")");
  }
}
