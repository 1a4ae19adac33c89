#pragma once
// The installation report: one form POST with the device id and the package identifier to the
// publisher's endpoint (setting "analysisUrl"). Reports go one at a time; a failure is logged
// and not retried. The device id is never written to the log.
#include <string>

#include "engine/core/Component.hpp"

class PLAnalysis : public engine::Component {
  SKID_COMPONENT(PLAnalysis)

 public:
  static std::string analysis_url;  // read from the settings on first use
  static bool isPending;            // true while a post is in flight

  // Starts a report on the kept object "PLAnalysis" (made on first use).
  static void Analysis();
  static std::string Base64Encode(const std::string& str);

  engine::Routine PostUrl(std::string url, std::string devices, std::string package);

  void OnDestroy() override;

 private:
  bool posting_ = false;  // this component's routine holds isPending
};
