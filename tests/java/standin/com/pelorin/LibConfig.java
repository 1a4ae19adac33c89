package com.pelorin;

import standin.Calls;

public class LibConfig {
  // SKID_STANDIN_EUROPE=1 makes a game run's player one in Europe; tests also set the field.
  public static volatile boolean europe = "1".equals(System.getenv("SKID_STANDIN_EUROPE"));

  public static void onConsentAgree() { Calls.add("LibConfig.onConsentAgree()"); }
  public static void setPersonalizedAdAgree(boolean agree) { Calls.add("LibConfig.setPersonalizedAdAgree(" + agree + ")"); }
  public static boolean isEurope() {
    Calls.add("LibConfig.isEurope()");
    return europe;
  }
}
