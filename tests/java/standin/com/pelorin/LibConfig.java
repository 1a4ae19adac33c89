package com.pelorin;

import standin.Calls;

public class LibConfig {
  public static volatile boolean europe = false;

  public static void onConsentAgree() { Calls.add("LibConfig.onConsentAgree()"); }
  public static void setPersonalizedAdAgree(boolean agree) { Calls.add("LibConfig.setPersonalizedAdAgree(" + agree + ")"); }
  public static boolean isEurope() {
    Calls.add("LibConfig.isEurope()");
    return europe;
  }
}
