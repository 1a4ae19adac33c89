package android.widget;

import android.content.Context;
import standin.Calls;

public class Toast {
  private final CharSequence text;
  private final int duration;

  private Toast(CharSequence text, int duration) {
    this.text = text;
    this.duration = duration;
  }

  public static Toast makeText(Context context, CharSequence text, int duration) {
    if (context == null) throw new NullPointerException("no context");
    return new Toast(text, duration);
  }

  public void show() { Calls.add("Toast.show(" + text + ", " + duration + ")"); }
}
