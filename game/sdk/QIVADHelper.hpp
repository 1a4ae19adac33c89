#pragma once
// The advert/analytics SDK bridge as far as the run needs it: whether the SDK is there. On a
// desktop build without the SDK's classes the environment is never ready.
class QIVADHelper {
 public:
  static QIVADHelper* Instance();
  bool IsEnvReady() const { return envReady_; }
  // Set by the bridge once the SDK answered (and by tests standing in for it).
  void SetEnvReady(bool ready) { envReady_ = ready; }

 private:
  bool envReady_ = false;
};
