package android.content;

import android.net.Uri;
import android.os.Parcelable;
import java.util.ArrayList;
import java.util.List;

public class Intent implements Parcelable {
  public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
  public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
  public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
  public static final int FLAG_GRANT_READ_URI_PERMISSION = 1;

  private final String action;
  private Uri data;
  private String type;
  private int flags;
  private final List<String> parts = new ArrayList<>();

  public Intent(String action) { this.action = action; }

  public Intent setData(Uri data) { this.data = data; return this; }
  public Intent setType(String type) { this.type = type; return this; }
  public Intent addCategory(String category) { parts.add("category=" + category); return this; }
  public Intent addFlags(int flags) { this.flags |= flags; return this; }
  public Intent putExtra(String key, Parcelable value) { parts.add(key + "=" + value); return this; }
  public Intent putExtra(String key, String value) { parts.add(key + "=" + value); return this; }

  public static Intent createChooser(Intent target, CharSequence title) {
    Intent chooser = new Intent("android.intent.action.CHOOSER");
    chooser.parts.add("title=" + title);
    chooser.parts.add("target=" + target);
    return chooser;
  }

  @Override
  public String toString() {
    StringBuilder b = new StringBuilder("Intent[").append(action);
    if (data != null) b.append(", data=").append(data);
    if (type != null) b.append(", type=").append(type);
    if (flags != 0) b.append(", flags=").append(flags);
    for (String p : parts) b.append(", ").append(p);
    return b.append(']').toString();
  }
}
