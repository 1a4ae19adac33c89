#pragma once
// HTTP client for the game's few requests: a GET whose body is text, a form POST, an image GET.
// Requests run on libcurl's multi interface and advance once per frame (the net system polls in
// BeginFrame, so a routine sees the outcome the same frame). Nothing blocks and nothing throws:
// the outcome is a value on the request.
//
//   Routine AskTime() {
//     auto req = Http::Get(Settings::GetString("timeUrl"));
//     co_await req;                          // resumes in the frame the request ended
//     if (req.Ok()) Parse(req.Text());
//     else Debug::LogWarning(RedactUrl(req.Url()) + ": " + req.Error());
//   }
//   Http::PostForm(url, {{"analysis", "analysis"}, {"account", id}});  // x-www-form-urlencoded
//   Http::GetImage(url);   // Ok() only for PNG or JPEG bytes; Body() holds them
//
// Addresses come from settings (engine::Settings). Only http and https are spoken (redirects
// too, at most 3). Without a running frame loop (tools, tests) call Http::Poll() or Http::Wait().
#include <coroutine>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.hpp"

namespace engine {

struct HttpOptions {
  float timeoutSeconds = 10.0f;        // = 10, whole request, wall-clock
  float connectTimeoutSeconds = 5.0f;  // = 5
  size_t maxBytes = 8u << 20;          // = 8 MiB; a bigger answer fails instead of growing
};

enum class HttpOutcome {
  Pending,
  Ok,            // 2xx answer
  HttpError,     // an answer with another status; Status() and Body() hold it
  NetworkError,  // no answer: refused, unreachable, bad address, answer too big or not an image
  TimedOut,
};

const char* OutcomeName(HttpOutcome outcome);

class HttpRequest {
 public:
  struct State;
  HttpRequest() = default;  // an empty request reads as a network error
  explicit HttpRequest(std::shared_ptr<State> s) : s_(std::move(s)) {}

  bool Done() const;
  bool Ok() const { return Outcome() == HttpOutcome::Ok; }
  HttpOutcome Outcome() const;
  long Status() const;               // HTTP status, 0 when there was no answer
  const std::string& Body() const;   // the answer's bytes (also for errors)
  const std::string& Text() const { return Body(); }
  const std::string& Error() const;  // empty when Ok; curl's text or "HTTP 404"
  const std::string& Url() const;
  // Stops a pending request; it ends as a network error "aborted".
  void Abort();

  // Awaited by a routine: resumes in the first frame the request is done.
  bool await_ready() const noexcept { return Done(); }
  void await_suspend(detail::RoutineCoroutine h) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<State> s_;
};

class Http {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  static HttpRequest Get(const std::string& url, const HttpOptions& options = {});
  static HttpRequest PostForm(const std::string& url, const Fields& fields,
                              const HttpOptions& options = {});
  static HttpRequest GetImage(const std::string& url, const HttpOptions& options = {});

  // Advances every request without waiting; the net system calls it each frame.
  static void Poll();
  // Polls (sleeping briefly in between) until the request is done; for tools and tests.
  static void Wait(const HttpRequest& request);
  static size_t Pending();
  // Percent-encodes and joins fields as an x-www-form-urlencoded body.
  static std::string EncodeForm(const Fields& fields);
};

// The address without its query and fragment, for log lines (queries may carry identifiers).
std::string RedactUrl(const std::string& url);

}  // namespace engine
