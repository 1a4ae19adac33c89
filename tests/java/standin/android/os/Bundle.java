package android.os;

import java.util.LinkedHashMap;
import java.util.Map;

public class Bundle {
  private final Map<String, Object> values = new LinkedHashMap<>();

  public Bundle() {}

  public void putString(String key, String value) { values.put(key, value); }
  public void putInt(String key, int value) { values.put(key, value); }
  public String getString(String key) { Object v = values.get(key); return v instanceof String ? (String) v : null; }
  public int getInt(String key) { Object v = values.get(key); return v instanceof Integer ? (Integer) v : 0; }
  public int size() { return values.size(); }

  // Keys in the order they were put, each with its type: {name_s=str:x, position_x_l=int:3}.
  @Override
  public String toString() {
    StringBuilder b = new StringBuilder("{");
    for (Map.Entry<String, Object> e : values.entrySet()) {
      if (b.length() > 1) b.append(", ");
      b.append(e.getKey()).append('=').append(e.getValue() instanceof Integer ? "int:" : "str:").append(e.getValue());
    }
    return b.append('}').toString();
  }
}
