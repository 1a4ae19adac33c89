/*
 * Runs HTTP requests beside the frame loop, through libcurl on the desktop and the browser's fetch
 * under Emscripten. Make fills a shared State and Client::Start launches it. NetSystem then polls
 * at the start of each frame, and a poll that finds a transfer ended sets its outcome and done,
 * the condition awaiting routines are suspended on. The client's active_ map co-owns the State
 * until the request finishes or is aborted, so a transfer survives its caller dropping the
 * HttpRequest. Nothing here is locked, so starting, polling and aborting belong on one thread.
 */
#include "engine/net/Http.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#else
#include <curl/curl.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.hpp"

namespace engine {

// Form sends postBody as a POST, while Text and Image are GETs. Image also demands a PNG or JPEG
// signature in a successful answer.
enum class RequestKind { Text, Form, Image };

// Shared by the copies of an HttpRequest and the client's active_ map. The transfer layer holds
// raw pointers into it, so it must not move or die while a transfer is open.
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
  // curl writes here during the transfer, so the buffer has to live as long as the handle. It
  // starts empty, which lets Finish tell whether curl left a message.
  char errorBuffer[CURL_ERROR_SIZE] = {};
#endif
  bool tooBig = false;

  bool done = false;
  HttpOutcome outcome = HttpOutcome::Pending;
  // Stays 0 when no HTTP answer arrived.
  long status = 0;
  std::string body;
  std::string error;

  // Leaves body and status as they are, so a 404 keeps the text the server sent with it.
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
  // The limit is inclusive. With maxBytes 1000 and 900 bytes held, a block of 100 is taken and one
  // of 101 is refused whole.
  if (s->body.size() + n > s->options.maxBytes) {
    s->tooBig = true;
    return 0;  // makes curl end the transfer with a write error
  }
  s->body.append(data, n);
  return n;
}
#endif

// Compares leading bytes only: eight for PNG, three for JPEG. rfind with position 0 tests just the
// start of the string. A damaged image with a good signature still passes.
bool LooksLikeImage(const std::string& bytes) {
  static const std::string png("\x89PNG\r\n\x1a\n", 8);
  return bytes.rfind(png, 0) == 0 || bytes.rfind("\xFF\xD8\xFF", 0) == 0;
}

// The comparison is case-sensitive, so a scheme written in capitals is refused.
bool IsHttpUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Percent-encodes all but the unreserved characters (letters, digits, - . _ ~).
std::string Escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: as a signed char, a byte above 127 would give a negative index into
  // hex. Text is escaped byte by byte, so a space (0x20) becomes %20 and a two-byte UTF-8
  // character becomes two escapes.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Polls the requests in BeginFrame so a routine awaiting one resumes in the same frame.
class NetSystem : public EngineSystem {
 public:
  void BeginFrame() override { Http::Poll(); }
};

#ifndef __EMSCRIPTEN__
// libcurl is opened at the first request, not linked: with the TLS, Kerberos, LDAP and SSH
// libraries it pulls in it is about 5 MB of resident pages, and most runs never ask for anything.
struct Curl {
  // The pointer types come from curl's own header through decltype, which is not evaluated and so
  // creates no link dependency. None of these may be called before Open has succeeded.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;

  // Empty when everything was found; otherwise why not.
  std::string Open() {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      return std::string("libcurl could not be loaded: ") + (why ? why : "not found");
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
      // A missing name leaves its pointer null and all false. The other lookups still run, and the
      // result is judged once at the end.
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      all = all && fn;
    };
    find(global_init, "curl_global_init");
    find(multi_init, "curl_multi_init");
    find(multi_add_handle, "curl_multi_add_handle");
    find(multi_remove_handle, "curl_multi_remove_handle");
    find(multi_perform, "curl_multi_perform");
    find(multi_info_read, "curl_multi_info_read");
    find(multi_poll, "curl_multi_poll");
    find(easy_init, "curl_easy_init");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_getinfo, "curl_easy_getinfo");
    find(easy_strerror, "curl_easy_strerror");
    find(easy_cleanup, "curl_easy_cleanup");
    if (!all) return "the libcurl found lacks functions this client needs (7.66 or later is)";
    return {};
  }
};

// Desktop client: a single curl multi handle drives the transfers. Each easy handle is the key to
// its State in active_, from Start until Release.
class Client {
 public:
  static Client& Get() {
    // Never destroyed: the engine keeps a pointer to the system until the process ends.
    static Client* c = new Client;
    return *c;
  }

  // Never throws for a refused request. It returns one that is already done with its error, which
  // was never put in active_.
  HttpRequest Start(StatePtr s) {
    if (!IsHttpUrl(s->url)) {
      s->Fail(HttpOutcome::NetworkError, "only http and https addresses are requested");
      return HttpRequest(s);
    }
    // Must come before any call through curl_, since the function pointers are null until then.
    if (!Opened()) {
      s->Fail(HttpOutcome::NetworkError, openError_);
      return HttpRequest(s);
    }
    CURL* e = curl_.easy_init();
    if (!e) {
      s->Fail(HttpOutcome::NetworkError, "could not create a transfer");
      return HttpRequest(s);
    }
    s->easy = e;
    curl_.easy_setopt(e, CURLOPT_URL, s->url.c_str());
    curl_.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // A fourth redirect makes curl fail the transfer, which is reported as NetworkError.
    curl_.easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    // Without this curl may use SIGALRM for name lookup timeouts, and signals affect the whole
    // process.
    curl_.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_.easy_setopt(e, CURLOPT_USERAGENT, "Skidline");
    // setopt is variadic and reads a long here, so the cast is required and not just cosmetic. A
    // timeout of 2.5 seconds becomes 2500.
    curl_.easy_setopt(e, CURLOPT_TIMEOUT_MS, long(s->options.timeoutSeconds * 1000));
    curl_.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(s->options.connectTimeoutSeconds * 1000));
    curl_.easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_.easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    // A raw pointer is enough because active_ owns the State until Release has cleaned up the
    // handle.
    curl_.easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    if (s->kind == RequestKind::Form) {
      curl_.easy_setopt(e, CURLOPT_POST, 1L);
      // curl does not copy POSTFIELDS. The text has to stay unchanged in the State until the
      // transfer ends.
      curl_.easy_setopt(e, CURLOPT_POSTFIELDS, s->postBody.c_str());
      curl_.easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(s->postBody.size()));
    }
    // The system joins the engine once, with the first transfer that gets this far, so a run
    // without requests adds no per-frame work.
    if (!joined_) {
      joined_ = true;
      Engine::Get().AddSystem(&system_);
    }
    curl_.multi_add_handle(multi_, e);
    active_[e] = s;
    return HttpRequest(s);
  }

  void Poll() {
    // Also keeps multi_perform away from a null multi_, as entries exist only after a successful
    // open.
    if (active_.empty()) return;
    int running = 0;
    // Moves the transfers on without blocking. Those that ended are then queued as messages for
    // the loop below.
    curl_.multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_.multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active_.find(msg->easy_handle);
      if (it == active_.end()) continue;
      // This copy keeps the State alive while Release erases the map's entry.
      StatePtr s = it->second;
      // Finish comes first because it reads the status from the easy handle, which Release
      // destroys. The message is also read before then, since removing the handle invalidates it.
      Finish(*s, msg->data.result);
      Release(*s);
    }
  }

  void WaitBriefly() {
    // Returns on socket activity or after 20 ms, whichever is first. multi_ is null when libcurl
    // could not be opened.
    if (multi_) curl_.multi_poll(multi_, nullptr, 0, 20, nullptr);
  }

  void Abort(HttpRequest::State& s) {
    // A finished request keeps its outcome.
    if (s.done) return;
    // The State outlives Release here because the HttpRequest that asked for the abort still owns
    // it.
    Release(s);
    s.Fail(HttpOutcome::NetworkError, "aborted");
  }

  size_t Pending() const { return active_.size(); }

 private:
  Client() = default;

  // Opens libcurl once; a failure is remembered and given as every request's error.
  bool Opened() {
    if (!tried_) {
      // Set before the attempt, so a failed open is not repeated for each request.
      tried_ = true;
      openError_ = curl_.Open();
      if (openError_.empty()) {
        curl_.global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_.multi_init();
        if (!multi_) openError_ = "could not create libcurl's transfer set";
      }
    }
    return openError_.empty();
  }

  void Finish(HttpRequest::State& s, CURLcode code) {
    curl_.easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.status);
    if (code == CURLE_OK) {
      // Only 200 to 299 counts as success. A 404 is a completed transfer for curl but becomes
      // HttpError here.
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
    // The buffer usually says more than the general text for the code, so it wins when filled.
    std::string why = s.errorBuffer[0] ? s.errorBuffer : curl_.easy_strerror(code);
    // Stopping in WriteBody reaches this point as a plain write error, so the real reason replaces
    // curl's text.
    if (s.tooBig) why = "the answer is larger than " + std::to_string(s.options.maxBytes) + " bytes";
    s.Fail(code == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::TimedOut : HttpOutcome::NetworkError, why);
  }

  void Release(HttpRequest::State& s) {
    if (!s.easy) return;
    // The handle must leave the multi set before cleanup. Its value is then used only as a map key
    // and never dereferenced.
    curl_.multi_remove_handle(multi_, s.easy);
    CURL* e = s.easy;
    s.easy = nullptr;
    curl_.easy_cleanup(e);
    active_.erase(e);  // may drop the last owner of s: nothing touches s after this
  }

  Curl curl_;
  bool tried_ = false;
  std::string openError_;
  CURLM* multi_ = nullptr;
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
    // Makes the browser collect the whole answer, so Answered finds it in f->data.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // This is the only time limit set here; connectTimeoutSeconds has no part in the browser
    // version.
    attr.timeoutMSecs = static_cast<unsigned long>(s->options.timeoutSeconds * 1000.0f);
    attr.onsuccess = Answered;
    attr.onerror = Answered;
    attr.onprogress = Progress;
    static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (s->kind == RequestKind::Form) {
      attr.requestHeaders = formHeaders;
      // Only a pointer is passed, and the bytes belong to the State that active_ keeps.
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
      // Finish does not close the transfer. If the browser is still working on it, Release parks
      // it as an orphan before the entry goes.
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
      // Erased last because the entry may be the owner that keeps s alive while Fail writes to it.
      if (keep != active_.end()) active_.erase(keep);
      return;
    }
    s.Fail(HttpOutcome::NetworkError, "aborted");
  }

  size_t Pending() const { return active_.size(); }

 private:
  // Null once the request has finished or been aborted, so late callbacks have no State to touch.
  static HttpRequest::State* Owner(emscripten_fetch_t* f) {
    auto& active = Get().active_;
    auto it = active.find(f);
    return it == active.end() ? nullptr : it->second.get();
  }

  // A body past the limit ends the transfer at once, as on the desktop.
  static void Progress(emscripten_fetch_t* f) {
    HttpRequest::State* s = Owner(f);
    if (!s || s->answered) return;
    // totalBytes is 0 when the length is not known, and then the bytes received so far are
    // counted. A declared length over the limit is refused before the body has arrived.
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
    // An orphan no longer has a State, so closing it is all that remains to do.
    if (c.orphans_.erase(f)) {
      emscripten_fetch_close(f);
      return;
    }
    HttpRequest::State* s = Owner(f);
    if (!s) return;
    if (s->answered) {  // given up already (too big): finished at the next poll
      // Cleared so that Release does not put an already closed transfer among the orphans, where
      // no callback would ever remove it.
      s->fetch = nullptr;
      emscripten_fetch_close(f);
      return;
    }
    s->answered = true;
    // Everything needed is copied out before the close below, which frees f together with its
    // data.
    s->status = f->status;
    if (f->data && f->numBytes > s->options.maxBytes) s->tooBig = true;
    else if (f->data) s->body.assign(f->data, static_cast<size_t>(f->numBytes));
    // Status 0 means no HTTP answer. Leaving out the first letter matches both "Timeout" and
    // "timeout".
    s->timedOut = f->status == 0 && std::strstr(f->statusText, "imeout") != nullptr;
    // Stored for successful answers too, and cleared again by Finish in that case.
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
    // Tested first because a transfer given up in Progress still has status 0 and would otherwise
    // be reported as "no answer".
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

// Common path of the public calls. Url, options and form text are copied into the State, so the
// caller's own may go away at once.
HttpRequest Make(const std::string& url, const HttpOptions& options, RequestKind kind,
                 std::string postBody = {}) {
  auto s = std::make_shared<HttpRequest::State>();
  s->url = url;
  s->options = options;
  s->kind = kind;
  s->postBody = std::move(postBody);
  return Client::Get().Start(std::move(s));
}

// Static because Body and Url return references, which must outlive the call even for a request
// without a State.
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
  // Reached only by a value outside the enum.
  return "?";
}

// A request without a State counts as done and failed, so loops waiting on Done end at once.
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
  // The condition captures its own owner and not this, so the routine can go on waiting after the
  // HttpRequest itself is destroyed.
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

// On the desktop this blocks until the request is done, and its polls finish other requests too.
// In the browser it polls once and may return with the request still pending.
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

// Fields "a b" = "1&2" and "c" = "3" give a%20b=1%262&c=3. Escaping keys and values keeps their
// own & and = from being read as separators.
std::string Http::EncodeForm(const Fields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    out += Escape(key) + "=" + Escape(value);
  }
  return out;
}

std::string RedactUrl(const std::string& url) {
  // Cuts at whichever of ? and # comes first, so /a?k=1#x gives /a. With neither present both
  // searches give npos and the whole address is returned.
  return url.substr(0, std::min(url.find('?'), url.find('#')));
}

}  // namespace engine
