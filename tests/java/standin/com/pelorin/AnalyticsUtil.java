package com.pelorin;

import android.os.Bundle;
import standin.Calls;

public class AnalyticsUtil {
  public static void logEvent(int id) { Calls.add("AnalyticsUtil.logEvent(" + id + ")"); }
  public static void logEvent(int id, Bundle b) { Calls.add("AnalyticsUtil.logEvent(" + id + ", " + b + ")"); }
  public static void logEventThenFlush(int id) { Calls.add("AnalyticsUtil.logEventThenFlush(" + id + ")"); }
  public static void logEventThenFlush(int id, Bundle b) { Calls.add("AnalyticsUtil.logEventThenFlush(" + id + ", " + b + ")"); }
  public static void logEventBeforeAgree(int id) { Calls.add("AnalyticsUtil.logEventBeforeAgree(" + id + ")"); }
  public static void logEventBeforeAgree(int id, Bundle b) { Calls.add("AnalyticsUtil.logEventBeforeAgree(" + id + ", " + b + ")"); }
  public static void logEventThenFlushBeforeAgree(int id) { Calls.add("AnalyticsUtil.logEventThenFlushBeforeAgree(" + id + ")"); }
  public static void logEventThenFlushBeforeAgree(int id, Bundle b) {
    Calls.add("AnalyticsUtil.logEventThenFlushBeforeAgree(" + id + ", " + b + ")");
  }
}
