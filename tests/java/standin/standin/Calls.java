package standin;

import java.util.ArrayList;
import java.util.List;

// What the stand-in SDK was called with, in order, and the failures tests ask it to stage.
public final class Calls {
  private static final List<String> log = new ArrayList<>();
  private static final List<String> failNext = new ArrayList<>();
  // SKID_STANDIN_ECHO=1 also prints every call to stderr, so a game run shows what arrived.
  private static final boolean echo = "1".equals(System.getenv("SKID_STANDIN_ECHO"));

  private Calls() {}

  public static synchronized void add(String call) {
    log.add(call);
    if (echo) System.err.println("stand-in: " + call);
    if (failNext.remove(call.substring(0, call.indexOf('(') < 0 ? call.length() : call.indexOf('(')))) {
      throw new IllegalStateException("stand-in failure in " + call);
    }
  }

  public static synchronized String all() { return String.join("\n", log); }
  public static synchronized int size() { return log.size(); }
  public static synchronized String last() { return log.isEmpty() ? "" : log.get(log.size() - 1); }
  public static synchronized void clear() {
    log.clear();
    failNext.clear();
  }

  public static synchronized int count(String prefix) {
    int n = 0;
    for (String s : log) if (s.startsWith(prefix)) ++n;
    return n;
  }

  // The next call of `method` (e.g. "AnalyticsUtil.logEventThenFlush") throws.
  public static synchronized void failNext(String method) { failNext.add(method); }
}
