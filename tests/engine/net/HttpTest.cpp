/*
 * Checks the HTTP client against a local server run by the fixture: outcomes, limits, form
 * encoding, refused addresses, awaiting, aborting and the late opening of libcurl. A request is a
 * handle that finishes while the client is polled, either by Wait, by Poll or by the frame loop
 * when a routine awaits it. Failures are read from the outcome and error text, not caught. Routes
 * are set before the server starts, and their handlers share the release flag with the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "../core/EngineFixture.hpp"
#include "engine/net/Http.hpp"
#include "support/LocalHttpServer.hpp"

using namespace engine;

namespace {

// Starts with the eight-byte PNG signature, and the rest is no real image data, so GetImage
// accepts it without a full decode.
const std::string kPng("\x89PNG\r\n\x1a\nrest", 12);

class HttpTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& s = server.server();
    s.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such page", "text/plain");
    });
    // Ends by itself after 500 waits of 10 ms, about 5 s against the client's 0.3 s limit, in case
    // release is never set.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
      // Holds the answer until the test lets go, well past the client's timeout.
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(5000, 'x'), "text/plain"); });
    s.Get("/png", [](const httplib::Request&, httplib::Response& r) { r.set_content(kPng, "image/png"); });
    // The address is asked for when the request comes in, because the server has not started when
    // the route is set.
    s.Get("/redirect", [this](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.Url("/text")); });
    s.Post("/form", [](const httplib::Request& q, httplib::Response& r) { r.set_content("got " + q.body, "text/plain"); });
    server.Start();
  }
  void TearDown() override {
    // Lets a handler still waiting in /stall return, so that shutting the server down need not sit
    // out the rest of its wait.
    release = true;
    EngineTest::TearDown();
  }
  // Atomic because the server's thread reads it. It stands before server so that it is destroyed
  // after it, while a handler could still be looking at it.
  std::atomic<bool> release{false};
  LocalHttpServer server;
};

struct Case {
  const char* path;
  HttpOutcome outcome;
  long status;
  // Null means that the body is not compared.
  const char* body;
  bool image = false;
};

TEST_F(HttpTest, OutcomesAreValues) {
  HttpOptions small;
  // The 5000 bytes of /big go over this limit: the row keeps status 200 but ends as a NetworkError
  // with an empty body. Text asked for as an image also fails, yet keeps its body.
  small.maxBytes = 1000;
  small.timeoutSeconds = 0.3f;
  const Case cases[] = {
      {"/text", HttpOutcome::Ok, 200, "hello"},
      {"/redirect", HttpOutcome::Ok, 200, "hello"},
      {"/missing", HttpOutcome::HttpError, 404, "no such page"},
      {"/big", HttpOutcome::NetworkError, 200, ""},
      {"/stall", HttpOutcome::TimedOut, 0, ""},
      {"/png", HttpOutcome::Ok, 200, nullptr, true},
      {"/text", HttpOutcome::NetworkError, 200, "hello", true},  // not an image
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.image ? " as image" : ""));
    auto req = c.image ? Http::GetImage(server.Url(c.path), small) : Http::Get(server.Url(c.path), small);
    // A request does not finish inside the call that makes it, even for a fast answer; Wait brings
    // it to its end.
    EXPECT_FALSE(req.Done());
    Http::Wait(req);
    EXPECT_EQ(req.Outcome(), c.outcome) << req.Error();
    EXPECT_EQ(req.Status(), c.status);
    if (c.body) {
      EXPECT_EQ(req.Text(), c.body);
    }
    // The error text is empty exactly when the outcome is Ok.
    EXPECT_EQ(req.Error().empty(), c.outcome == HttpOutcome::Ok) << req.Error();
  }
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpTest, RefusedAndForeignAddressesFailWithoutThrowing) {
  LocalHttpServer closed;  // never started: nothing listens on its port
  const std::string addresses[] = {"http://127.0.0.1:1/", "file:///etc/passwd", "ftp://127.0.0.1/x", "", "javascript:alert(1)"};
  for (const auto& url : addresses) {
    SCOPED_TRACE(url);
    auto req = Http::Get(url);
    // Must return for addresses that are turned down before any network use as well.
    Http::Wait(req);
    EXPECT_EQ(req.Outcome(), HttpOutcome::NetworkError);
    EXPECT_FALSE(req.Error().empty());
    EXPECT_TRUE(req.Body().empty());
  }
  // A handle without a request counts as done but not as ok, so a loop that waits for Done ends at
  // once.
  HttpRequest empty;
  EXPECT_TRUE(empty.Done());
  EXPECT_FALSE(empty.Ok());
}

TEST_F(HttpTest, FormPostSendsFieldsInOrderEncoded) {
  auto req = Http::PostForm(server.Url("/form"), {{"analysis", "analysis"}, {"account", "a b&c=d"}, {"package", "cGtn"}});
  Http::Wait(req);
  ASSERT_TRUE(req.Ok()) << req.Error();
  // The space becomes %20 and not a plus, and the & and = inside the value become %26 and %3D, so
  // "a b&c=d" stays one field.
  EXPECT_EQ(req.Text(), "got analysis=analysis&account=a%20b%26c%3Dd&package=cGtn");
  auto got = server.ReceivedSoFar();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, "analysis=analysis&account=a%20b%26c%3Dd&package=cGtn");
  EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
}

bool CurlMapped() {
  // Linux lists the files mapped into the process here. If the list cannot be opened the loop ends
  // at once and the answer is false.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// libcurl and the libraries it pulls in are megabytes of resident pages: what asks nothing of
// the network (encoding a form, polling, an address refused up front) must not open it.
TEST_F(HttpTest, LibcurlIsOpenedAtTheFirstRequestOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no earlier test has asked
  // The exit code says which step failed: 1 mapped before any use, 2 opened or left pending by
  // work that needs no network, 4 the request failed, 8 still not mapped after it. A code of 6 is
  // 2 + 4. The child process runs SetUp again and so has its own server, and _Exit leaves without
  // running destructors.
  EXPECT_EXIT(
      {
        int code = CurlMapped() ? 1 : 0;
        Http::EncodeForm({{"a b", "c"}});
        Http::Poll();
        Http::Wait(Http::Get("file:///etc/passwd"));
        if (Http::Pending() != 0 || CurlMapped()) code |= 2;
        auto req = Http::Get(server.Url("/text"));
        Http::Wait(req);
        if (!req.Ok()) code |= 4;
        if (!CurlMapped()) code |= 8;
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

class Fetcher : public Component {
  SKID_COMPONENT(Fetcher)
 public:
  std::vector<std::string> log;
  // Taken by value: the caller's temporary string is gone while the routine still waits.
  Routine Fetch(std::string url) {
    log.push_back("start");
    auto req = Http::Get(url);
    co_await req;
    log.push_back(req.Ok() ? "ok " + req.Text() : "failed " + req.Error());
  }
};

TEST_F(HttpTest, RoutineAwaitsTheRequestAcrossFrames) {
  auto* f = GameObject::Create("F")->AddComponent<Fetcher>();
  f->StartCoroutine(f->Fetch(server.Url("/text")));
  EXPECT_EQ(f->log, std::vector<std::string>{"start"});
  // The frame loop polls; give the local server real time to answer between frames.
  for (int i = 0; i < 500 && f->log.size() < 2; ++i) {
    // The 500 rounds keep a lost answer from hanging the test; they sleep for at least a second in
    // total.
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(f->log, (std::vector<std::string>{"start", "ok hello"}));
}

TEST_F(HttpTest, AbortEndsAPendingRequest) {
  auto req = Http::Get(server.Url("/stall"));
  Http::Poll();
  req.Abort();
  // Abort takes effect at once, with no further Poll or Wait.
  EXPECT_TRUE(req.Done());
  EXPECT_EQ(req.Outcome(), HttpOutcome::NetworkError);
  EXPECT_EQ(req.Error(), "aborted");
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST(RedactUrlTest, DropsQueryAndFragment) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://h.example/analysis.php?id=42", "https://h.example/analysis.php"},
      {"http://h/p#frag?x", "http://h/p"},
      {"http://h/p", "http://h/p"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(RedactUrl(in), out);
}

}  // namespace
