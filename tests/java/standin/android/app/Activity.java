package android.app;

import android.content.Context;
import android.content.Intent;
import standin.Calls;

// Runs runOnUiThread work on a thread of its own, as the phone's UI thread is not the game's.
public class Activity extends Context {
  private final Context application = new Context();
  public static volatile String lastUiThread = "";

  public Context getApplicationContext() { return application; }

  public void runOnUiThread(Runnable r) {
    Calls.add("Activity.runOnUiThread()");
    Thread t = new Thread(() -> {
      lastUiThread = Thread.currentThread().getName();
      r.run();
    }, "ui");
    t.start();
    try {
      t.join();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  public void startActivity(Intent intent) { Calls.add("Activity.startActivity(" + intent + ")"); }

  public boolean moveTaskToBack(boolean nonRoot) {
    Calls.add("Activity.moveTaskToBack(" + nonRoot + ")");
    return true;
  }
}
