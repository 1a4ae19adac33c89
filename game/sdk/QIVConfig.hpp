#pragma once
// The SDK's configuration calls: consent, personalised adverts, region, and one cloud file.
// Callers ask QIVADHelper::Instance()->IsEnvReady() first.
#include <string>

class QIVConfig {
 public:
  static void onConsentAgree();
  static void setPersonalizedAdAgree(bool agree);
  static bool isEurope();
  // The cloud file "awl.prop" as text ("" when there is none).
  static std::string readGameCenterList();
};
