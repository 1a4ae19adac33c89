package bridgetest;

import java.util.ArrayList;
import java.util.List;

// What the bridge tests call: overloads, fields, a throwing method, listeners on other threads.
public class Sample {
  public static int counter = 41;
  public static String label = "static-label";
  public static final List<String> calls = new ArrayList<>();

  public interface Listener {
    void onEvent(String what, int n);

    String name();
  }

  private final String text;
  private final int number;

  public Sample() {
    this("default", 0);
  }

  public Sample(String text, int number) {
    this.text = text;
    this.number = number;
  }

  public String text() { return text; }
  public int number() { return number; }
  public long big() { return 1L << 40; }
  public double half() { return number / 2.0; }
  public boolean isEven() { return number % 2 == 0; }
  public Object nothing() { return null; }

  public static synchronized void record(String s) { calls.add(s); }
  public static synchronized void record(String s, int n) { calls.add(s + ":" + n); }
  public static synchronized void record(String s, long n) { calls.add(s + ":long" + n); }
  public static synchronized void record(boolean b) { calls.add("bool:" + b); }
  public static synchronized void recordObject(Object o) { calls.add("object:" + o); }
  public static synchronized String lastCall() { return calls.isEmpty() ? "" : calls.get(calls.size() - 1); }
  public static synchronized int callCount() { return calls.size(); }
  public static synchronized void clear() { calls.clear(); }

  public static String echo(String s) { return s; }
  public static int length(String s) { return s.length(); }
  public static int fail(String why) { throw new IllegalStateException(why); }

  public static String callListener(Listener l, String what, int n) {
    l.onEvent(what, n);
    return l.name() + "/" + l.toString().startsWith("NativeProxy#") + "/" + l.equals(l);
  }

  // Calls the listener from `threads` new threads, `each` times per thread, and waits for them.
  public static void callFromThreads(final Listener l, int threads, final int each) throws InterruptedException {
    Thread[] ts = new Thread[threads];
    for (int t = 0; t < threads; ++t) {
      final int id = t;
      ts[t] = new Thread(() -> {
        for (int i = 0; i < each; ++i) l.onEvent("thread" + id, i);
      });
      ts[t].start();
    }
    for (Thread t : ts) t.join();
  }

  public static void run(Runnable r) { r.run(); }

  private static Listener kept;
  public static void keep(Listener l) { kept = l; }
  public static String callKept() {
    kept.onEvent("late", 1);
    return "called";
  }
}
