/*
 * Sends the installation report as a form POST from a coroutine. Analysis gathers the address,
 * device id and package name, finds or makes the kept object and starts PostUrl on it. The static
 * isPending acts as a lock between routines: one that finds it set waits frame by frame, then
 * holds it for the length of its own post.
 */
#include "sdk/PLAnalysis.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"

using engine::Debug;

std::string PLAnalysis::analysis_url;
bool PLAnalysis::isPending = false;

namespace {
const std::string& Url() {
  // An empty address counts as not read yet, so without the setting each call looks again; an
  // address assigned beforehand wins over the setting.
  if (PLAnalysis::analysis_url.empty())
    PLAnalysis::analysis_url = engine::Settings::GetString("analysisUrl");
  return PLAnalysis::analysis_url;
}

// Replaces every occurrence of `secret` in `text`, so an answer that echoes the id does not
// carry it into the log.
std::string Without(std::string text, const std::string& secret) {
  // An empty string matches at every position, so the loop below would never end.
  if (secret.empty()) return text;
  // Resumes 8 characters on, the length of "<device>", so a secret that occurs inside the
  // replacement cannot be matched again.
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 8))
    text.replace(at, secret.size(), "<device>");
  return text;
}
}  // namespace

std::string PLAnalysis::Base64Encode(const std::string& str) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Three bytes become four characters of 6 bits each: "Man" gives "TWFu". Writing i + 2 < size,
  // not size - 2, keeps the unsigned value from wrapping on short input.
  for (; i + 2 < str.size(); i += 3) {
    // Without the uint8_t casts, bytes from 128 up could turn negative and spill into the higher
    // bits.
    const uint32_t n = (uint8_t(str[i]) << 16) | (uint8_t(str[i + 1]) << 8) | uint8_t(str[i + 2]);
    out += {abc[n >> 18], abc[(n >> 12) & 63], abc[(n >> 6) & 63], abc[n & 63]};
  }
  // Pads what is left over: "M" gives "TQ==" and "Ma" gives "TWE=". Empty input matches neither
  // branch and gives an empty string.
  if (i + 1 == str.size()) {
    const uint32_t n = uint8_t(str[i]) << 16;
    out += {abc[n >> 18], abc[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == str.size()) {
    const uint32_t n = (uint8_t(str[i]) << 16) | (uint8_t(str[i + 1]) << 8);
    out += {abc[n >> 18], abc[(n >> 12) & 63], abc[(n >> 6) & 63], '='};
  }
  return out;
}

void PLAnalysis::Analysis() {
  const std::string package = engine::Settings::GetString("packageName", "org.skidline.game");
  const std::string device = engine::Application::deviceUniqueIdentifier();
  engine::GameObject* obj = engine::GameObject::Find("PLAnalysis");
  if (!obj) {
    obj = engine::GameObject::Create("PLAnalysis");
    engine::DontDestroyOnLoad(obj);
  }
  PLAnalysis* report = obj->GetComponent<PLAnalysis>();
  if (!report) report = obj->AddComponent<PLAnalysis>();
  report->StartCoroutine(report->PostUrl(Url(), device, Base64Encode(package)));
}

// The strings are taken by value because the coroutine outlives the call; references to Analysis's
// locals would dangle after the first suspension.
engine::Routine PLAnalysis::PostUrl(std::string url, std::string devices, std::string package) {
  while (isPending) co_await engine::NextFrame();
  // Nothing suspends between the loop's last test and this line, so no other routine on this
  // thread can slip in.
  isPending = true;
  posting_ = true;
  engine::HttpOptions options;
  options.timeoutSeconds = static_cast<float>(engine::Settings::GetNumber("analysisTimeoutSeconds", 10.0));
  auto req = engine::Http::PostForm(url, {{"analysis", "analysis"}, {"account", devices}, {"package", package}},
                                    options);
  co_await req;
  if (!req.Ok()) {
    Debug::LogError(engine::RedactUrl(url));
    Debug::LogError(Without(req.Error(), devices));
  } else {
    Debug::Log(Without(req.Text(), devices));
  }
  // Reached after success and failure alike, so a failed post does not hold up the next one.
  posting_ = false;
  isPending = false;
}

void PLAnalysis::OnDestroy() {
  // A report cut short with its object must not block every later one.
  if (posting_) isPending = false;
}
