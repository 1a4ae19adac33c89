#pragma once
// The SDK's configuration calls: consent, personalised adverts, region, and one cloud file.
// Callers ask QIVADHelper::Instance()->IsEnvReady() first; without a JVM nothing is called and
// the answers are false and "".
#include <string>

#include "engine/java/Java.hpp"

class QIVConfig {
 public:
  static void onConsentAgree();
  static void setPersonalizedAdAgree(bool agree);
  static bool isEurope();
  // The cloud file "awl.prop" as text ("" when there is none).
  static std::string readGameCenterList();

  // Fresh handles on the SDK's configuration and utility classes.
  static engine::java::Class getClassDefine();
  static engine::java::Class getUtilClassDefine();
};
