#include "engine/net/Http.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.hpp"

namespace engine {

enum class RequestKind { Text, Form, Image };

struct HttpRequest::State {
  std::string url;
  HttpOptions options;
  RequestKind kind = RequestKind::Text;
  std::string postBody;
#ifdef __EMSCRIPTEN__
  emscripten_fetch_t* fetch = nullptr;
  // Filled by the browser's callback between frames, taken over by the next poll.
  bool answered = false;
  bool timedOut = false;
#else
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
#endif
  bool tooBig = false;

  bool done = false;
  HttpOutcome outcome = HttpOutcome::Pending;
  long status = 0;
  std::string body;
  std::string error;

  void Fail(HttpOutcome o, std::string why) {
    done = true;
    outcome = o;
    error = std::move(why);
  }
};

namespace {

using StatePtr = std::shared_ptr<HttpRequest::State>;

#ifndef __EMSCRIPTEN__
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<HttpRequest::State*>(user);
  size_t n = size * count;
  if (s->body.size() + n > s->options.maxBytes) {
    s->tooBig = true;
    return 0;  // makes curl end the transfer with a write error
  }
  s->body.append(data, n);
  return n;
}
#endif

bool LooksLikeImage(const std::string& bytes) {
  static const std::string png("\x89PNG\r\n\x1a\n", 8);
  return bytes.rfind(png, 0) == 0 || bytes.rfind("\xFF\xD8\xFF", 0) == 0;
}

bool IsHttpUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Polls the requests in BeginFrame so a routine awaiting one resumes in the same frame.
class NetSystem : public EngineSystem {
 public:
  void BeginFrame() override { Http::Poll(); }
};

#ifndef __EMSCRIPTEN__
class Client {
 public:
  static Client& Get() {
    // Never destroyed: the engine keeps a pointer to the system until the process ends.
    static Client* c = new Client;
    return *c;
  }

  HttpRequest Start(StatePtr s) {
    if (!IsHttpUrl(s->url)) {
      s->Fail(HttpOutcome::NetworkError, "only http and https addresses are requested");
      return HttpRequest(s);
    }
    CURL* e = curl_easy_init();
    if (!e) {
      s->Fail(HttpOutcome::NetworkError, "could not create a transfer");
      return HttpRequest(s);
    }
    s->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, s->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Skidline");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(s->options.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(s->options.connectTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    if (s->kind == RequestKind::Form) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, s->postBody.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(s->postBody.size()));
    }
    if (!joined_) {
      joined_ = true;
      Engine::Get().AddSystem(&system_);
    }
    curl_multi_add_handle(multi_, e);
    active_[e] = s;
    return HttpRequest(s);
  }

  void Poll() {
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active_.find(msg->easy_handle);
      if (it == active_.end()) continue;
      StatePtr s = it->second;
      Finish(*s, msg->data.result);
      Release(*s);
    }
  }

  void WaitBriefly() { curl_multi_poll(multi_, nullptr, 0, 20, nullptr); }

  void Abort(HttpRequest::State& s) {
    if (s.done) return;
    Release(s);
    s.Fail(HttpOutcome::NetworkError, "aborted");
  }

  size_t Pending() const { return active_.size(); }

  std::string Escape(const std::string& text) {
    char* out = curl_easy_escape(escaper_, text.data(), int(text.size()));
    std::string r = out ? out : "";
    curl_free(out);
    return r;
  }

 private:
  Client() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    escaper_ = curl_easy_init();
  }

  void Finish(HttpRequest::State& s, CURLcode code) {
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.status);
    if (code == CURLE_OK) {
      if (s.status < 200 || s.status > 299) {
        s.Fail(HttpOutcome::HttpError, "HTTP " + std::to_string(s.status));
      } else if (s.kind == RequestKind::Image && !LooksLikeImage(s.body)) {
        s.Fail(HttpOutcome::NetworkError, "the answer is not a PNG or JPEG image");
      } else {
        s.done = true;
        s.outcome = HttpOutcome::Ok;
      }
      return;
    }
    std::string why = s.errorBuffer[0] ? s.errorBuffer : curl_easy_strerror(code);
    if (s.tooBig) why = "the answer is larger than " + std::to_string(s.options.maxBytes) + " bytes";
    s.Fail(code == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::TimedOut : HttpOutcome::NetworkError, why);
  }

  void Release(HttpRequest::State& s) {
    if (!s.easy) return;
    curl_multi_remove_handle(multi_, s.easy);
    CURL* e = s.easy;
    s.easy = nullptr;
    curl_easy_cleanup(e);
    active_.erase(e);  // may drop the last owner of s: nothing touches s after this
  }

  CURLM* multi_ = nullptr;
  CURL* escaper_ = nullptr;
  std::unordered_map<CURL*, StatePtr> active_;
  NetSystem system_;
  bool joined_ = false;
};
#else
// The browser's own requests (emscripten's fetch over XMLHttpRequest). Its callbacks run between
// frames; the next poll hands their outcome over, so a routine resumes in a frame as on the
// desktop. Redirects are the browser's (and its cross-origin rules apply).
class Client {
 public:
  static Client& Get() {
    static Client* c = new Client;  // the engine keeps a pointer to the system
    return *c;
  }

  HttpRequest Start(StatePtr s) {
    if (!IsHttpUrl(s->url)) {
      s->Fail(HttpOutcome::NetworkError, "only http and https addresses are requested");
      return HttpRequest(s);
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, s->kind == RequestKind::Form ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(s->options.timeoutSeconds * 1000.0f);
    attr.onsuccess = Answered;
    attr.onerror = Answered;
    attr.onprogress = Progress;
    static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (s->kind == RequestKind::Form) {
      attr.requestHeaders = formHeaders;
      attr.requestData = s->postBody.data();
      attr.requestDataSize = s->postBody.size();
    }
    if (!joined_) {
      joined_ = true;
      Engine::Get().AddSystem(&system_);
    }
    emscripten_fetch_t* f = emscripten_fetch(&attr, s->url.c_str());
    if (!f) {
      s->Fail(HttpOutcome::NetworkError, "could not create a transfer");
      return HttpRequest(s);
    }
    s->fetch = f;
    active_[f] = s;
    return HttpRequest(s);
  }

  void Poll() {
    for (auto it = active_.begin(); it != active_.end();) {
      HttpRequest::State& s = *it->second;
      if (!s.answered) {
        ++it;
        continue;
      }
      Finish(s);
      Release(it->first, s);
      it = active_.erase(it);  // may drop the last owner of s
    }
  }

  void Abort(HttpRequest::State& s) {
    if (s.done) return;
    if (s.fetch) {
      emscripten_fetch_t* f = s.fetch;
      auto keep = active_.find(f);
      Release(f, s);
      s.Fail(HttpOutcome::NetworkError, "aborted");
      if (keep != active_.end()) active_.erase(keep);
      return;
    }
    s.Fail(HttpOutcome::NetworkError, "aborted");
  }

  size_t Pending() const { return active_.size(); }

  std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  }

 private:
  static HttpRequest::State* Owner(emscripten_fetch_t* f) {
    auto& active = Get().active_;
    auto it = active.find(f);
    return it == active.end() ? nullptr : it->second.get();
  }

  // A body past the limit ends the transfer at once, as on the desktop.
  static void Progress(emscripten_fetch_t* f) {
    HttpRequest::State* s = Owner(f);
    if (!s || s->answered) return;
    const uint64_t size = f->totalBytes ? f->totalBytes : f->dataOffset + f->numBytes;
    if (size <= s->options.maxBytes) return;
    s->tooBig = true;
    s->answered = true;  // the transfer runs on; it is closed when the browser ends it
  }

  // A transfer is closed only once the browser has ended it: closing one in flight frees what
  // its pending callbacks still write to. One given up early (too big, aborted) is an orphan
  // until then.
  static void Answered(emscripten_fetch_t* f) {
    Client& c = Get();
    if (c.orphans_.erase(f)) {
      emscripten_fetch_close(f);
      return;
    }
    HttpRequest::State* s = Owner(f);
    if (!s) return;
    if (s->answered) {  // given up already (too big): finished at the next poll
      s->fetch = nullptr;
      emscripten_fetch_close(f);
      return;
    }
    s->answered = true;
    s->status = f->status;
    if (f->data && f->numBytes > s->options.maxBytes) s->tooBig = true;
    else if (f->data) s->body.assign(f->data, static_cast<size_t>(f->numBytes));
    s->timedOut = f->status == 0 && std::strstr(f->statusText, "imeout") != nullptr;
    s->error = f->statusText;
    s->fetch = nullptr;
    emscripten_fetch_close(f);
  }

  // The request is done with; its transfer, if the browser has not ended it, waits as an orphan.
  void Release(emscripten_fetch_t* f, HttpRequest::State& s) {
    if (s.fetch) orphans_.insert(f);
    s.fetch = nullptr;
  }

  void Finish(HttpRequest::State& s) {
    if (s.tooBig) {
      s.body.clear();
      s.Fail(HttpOutcome::NetworkError, "the answer is larger than " + std::to_string(s.options.maxBytes) + " bytes");
    } else if (s.status == 0) {
      std::string why = s.error.empty() ? "no answer" : s.error;
      s.Fail(s.timedOut ? HttpOutcome::TimedOut : HttpOutcome::NetworkError, why);
    } else if (s.status < 200 || s.status > 299) {
      s.Fail(HttpOutcome::HttpError, "HTTP " + std::to_string(s.status));
    } else if (s.kind == RequestKind::Image && !LooksLikeImage(s.body)) {
      s.Fail(HttpOutcome::NetworkError, "the answer is not a PNG or JPEG image");
    } else {
      s.error.clear();
      s.done = true;
      s.outcome = HttpOutcome::Ok;
    }
  }

  std::unordered_map<emscripten_fetch_t*, StatePtr> active_;
  std::unordered_set<emscripten_fetch_t*> orphans_;  // given up, not yet ended by the browser
  NetSystem system_;
  bool joined_ = false;
};
#endif

HttpRequest Make(const std::string& url, const HttpOptions& options, RequestKind kind,
                 std::string postBody = {}) {
  auto s = std::make_shared<HttpRequest::State>();
  s->url = url;
  s->options = options;
  s->kind = kind;
  s->postBody = std::move(postBody);
  return Client::Get().Start(std::move(s));
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

const char* OutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Pending: return "pending";
    case HttpOutcome::Ok: return "ok";
    case HttpOutcome::HttpError: return "http error";
    case HttpOutcome::NetworkError: return "network error";
    case HttpOutcome::TimedOut: return "timed out";
  }
  return "?";
}

bool HttpRequest::Done() const { return !s_ || s_->done; }
HttpOutcome HttpRequest::Outcome() const { return s_ ? s_->outcome : HttpOutcome::NetworkError; }
long HttpRequest::Status() const { return s_ ? s_->status : 0; }
const std::string& HttpRequest::Body() const { return s_ ? s_->body : EmptyText(); }
const std::string& HttpRequest::Error() const {
  static const std::string noRequest = "no request";
  return s_ ? s_->error : noRequest;
}
const std::string& HttpRequest::Url() const { return s_ ? s_->url : EmptyText(); }
void HttpRequest::Abort() {
  if (s_) Client::Get().Abort(*s_);
}

void HttpRequest::await_suspend(detail::RoutineCoroutine h) const {
  auto s = s_;
  detail::SuspendUntil(h, [s] { return !s || s->done; });
}

HttpRequest Http::Get(const std::string& url, const HttpOptions& options) {
  return Make(url, options, RequestKind::Text);
}

HttpRequest Http::PostForm(const std::string& url, const Fields& fields, const HttpOptions& options) {
  return Make(url, options, RequestKind::Form, EncodeForm(fields));
}

HttpRequest Http::GetImage(const std::string& url, const HttpOptions& options) {
  return Make(url, options, RequestKind::Image);
}

void Http::Poll() { Client::Get().Poll(); }

void Http::Wait(const HttpRequest& request) {
  auto& c = Client::Get();
#ifdef __EMSCRIPTEN__
  // The browser answers only between frames: waiting here would never end.
  c.Poll();
#else
  while (!request.Done()) {
    c.Poll();
    if (!request.Done()) c.WaitBriefly();
  }
#endif
}

size_t Http::Pending() { return Client::Get().Pending(); }

std::string Http::EncodeForm(const Fields& fields) {
  std::string out;
  auto& c = Client::Get();
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    out += c.Escape(key) + "=" + c.Escape(value);
  }
  return out;
}

std::string RedactUrl(const std::string& url) {
  return url.substr(0, std::min(url.find('?'), url.find('#')));
}

}  // namespace engine
