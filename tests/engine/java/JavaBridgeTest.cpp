/*
 * Drives the Java bridge against a real VM: class lookup, calls, fields, text, exceptions, proxies
 * and threads. A global test environment starts the VM once before the first test, and the tests
 * share it along with the static state of the Java class bridgetest.Sample. So they clear that
 * state or compare counters before and after, where earlier calls would matter. Failures come back
 * as empty answers plus a warning, which the tests count through LogCapture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Debug.hpp"
#include "engine/java/Java.hpp"

using namespace engine;
namespace jv = engine::java;

namespace {

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    // BRIDGE_TEST_CLASSES has to be defined by the build. A failed start is fatal here, as the
    // tests below need a running VM.
    ASSERT_TRUE(jv::StartVm({{BRIDGE_TEST_CLASSES}, {}}, &error)) << error;
  }
};
// The initialiser runs before main, early enough for the test runner to see the environment, and
// GoogleTest owns the object from then on. One start per process suits the VM, which cannot be
// created a second time after it was destroyed.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

jv::Class Sample() { return jv::Class::Find("bridgetest.Sample"); }

int Warnings(const LogCapture& log) {
  int n = 0;
  // The comparison adds 1 or 0.
  for (const auto& l : log.Lines()) n += l.kind == LogKind::Warning;
  return n;
}

TEST(JavaBridge, ClassesByNameAreCachedAndMissingOnesAnswerEmpty) {
  ASSERT_TRUE(jv::VmRunning());
  EXPECT_TRUE(Sample());
  // Taken after the first Find has put the class in the cache, so the two lookups on the next line
  // must leave the count alone.
  const auto before = jv::GetStats().lookups;
  EXPECT_TRUE(Sample().AsObject().SameAs(Sample().AsObject()));
  EXPECT_EQ(jv::GetStats().lookups, before);
  LogCapture log;
  jv::Class missing = jv::Class::Find("com.nowhere.Missing");
  EXPECT_FALSE(missing);
  // The error holds the name with slashes, the form JNI uses for class names.
  EXPECT_NE(jv::LastError().find("com/nowhere/Missing"), std::string::npos) << jv::LastError();
  EXPECT_EQ(Warnings(log), 0);  // asking whether a class is there is not a fault
  // Using the empty class is what earns the warning; the call still answers 0.
  EXPECT_EQ(missing.CallStatic<int>("anything"), 0);
  EXPECT_EQ(Warnings(log), 1);
  EXPECT_TRUE(jv::Class::Find("bridgetest.Sample$Listener"));
}

TEST(JavaBridge, StaticCallsPickTheOverloadByArguments) {
  auto s = Sample();
  // The record is static in Java and outlives a test, so the count of 6 below needs a fresh start.
  s.CallStatic("clear");
  struct Case {
    const char* what;
    std::function<void()> call;
    // The text the Java side kept tells the overloads apart: 3 gives "b:3" while 3LL gives
    // "c:long3", so the width of the C++ integer picks the method.
    std::string recorded;
  } cases[] = {
      {"text", [&] { s.CallStatic("record", "a"); }, "a"},
      {"text, int", [&] { s.CallStatic("record", "b", 3); }, "b:3"},
      {"text, long", [&] { s.CallStatic("record", "c", 3LL); }, "c:long3"},
      {"bool", [&] { s.CallStatic("record", true); }, "bool:true"},
      {"object", [&] { s.CallStatic("recordObject", jv::Box(7)); }, "object:7"},
      {"null object", [&] { s.CallStatic("recordObject", nullptr); }, "object:null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    EXPECT_EQ(s.CallStatic<std::string>("lastCall"), c.recorded);
  }
  EXPECT_EQ(s.CallStatic<int>("callCount"), 6);
}

TEST(JavaBridge, TextCrossesInBothDirectionsAsUnicode) {
  // JNI's own string form writes a nul as two bytes and an emoji as two surrogates, so plain UTF-8
  // handed over unchanged would fail on the last two texts. The final one needs its length, 10,
  // because a literal would end at the nul.
  const std::string texts[] = {"", "plain", "个性化 00031 QIVConfig.setPersonalizedAdAgree(true)", "ünï 😀 x",
                               std::string("nul\0inside", 10)};
  for (const auto& t : texts) EXPECT_EQ(Sample().CallStatic<std::string>("echo", t), t);
  EXPECT_EQ(Sample().CallStatic<int>("length", "😀"), 2);  // one UTF-16 surrogate pair
  // A lone ff byte is not valid UTF-8; it comes back as U+FFFD, the bytes ef bf bd, and the text
  // around it survives.
  EXPECT_EQ(Sample().CallStatic<std::string>("echo", "bad \xff byte"), "bad \xef\xbf\xbd byte");
}

TEST(JavaBridge, StaticFieldsAndConstructorsWithArguments) {
  EXPECT_EQ(Sample().GetStatic<int>("counter"), 41);
  EXPECT_EQ(Sample().GetStatic<std::string>("label"), "static-label");
  jv::Object o = Sample().New("txt", 7);
  ASSERT_TRUE(o);
  EXPECT_EQ(o.ClassName(), "bridgetest.Sample");
  EXPECT_EQ(o.Call<std::string>("text"), "txt");
  EXPECT_EQ(o.Call<int>("number"), 7);
  // Needs 41 bits, so a result cut to 32 bits would read 0.
  EXPECT_EQ(o.Call<long long>("big"), 1LL << 40);
  EXPECT_DOUBLE_EQ(o.Call<double>("half"), 3.5);
  EXPECT_FALSE(o.Call<bool>("isEven"));
  // A Java null is a valid answer and arrives as a null Object.
  EXPECT_TRUE(o.Call<jv::Object>("nothing").IsNull());
  EXPECT_EQ(Sample().New().Call<std::string>("text"), "default");
  EXPECT_TRUE(o.IsInstanceOf("java.lang.Object"));
}

TEST(JavaBridge, AJavaExceptionIsLoggedClearedAndAnswersEmpty) {
  LogCapture log;
  // The counter covers the whole process, so only the difference counts.
  const auto before = jv::GetStats().exceptions;
  EXPECT_EQ(Sample().CallStatic<int>("fail", "boom"), 0);
  EXPECT_EQ(jv::GetStats().exceptions, before + 1);
  EXPECT_EQ(Warnings(log), 1);
  EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: boom"));
  EXPECT_NE(jv::LastError().find("boom"), std::string::npos);
  // The VM is in a clean state: the next calls work.
  EXPECT_EQ(Sample().CallStatic<std::string>("echo", "after"), "after");
  // Missing methods and fields, wrong result types: one warning each, empty answers.
  log.Clear();
  EXPECT_EQ(Sample().CallStatic<int>("noSuchMethod"), 0);
  // 1.5 is a double, and the argument is not narrowed to fit another overload.
  EXPECT_EQ(Sample().CallStatic<int>("record", 1.5), 0);  // no record(double)
  EXPECT_EQ(Sample().GetStatic<int>("noSuchField"), 0);
  EXPECT_FALSE(Sample().CallStatic<bool>("echo", "x"));  // answers a String, not a boolean
  EXPECT_EQ(Warnings(log), 4);
  EXPECT_EQ(jv::Object().Call<int>("number"), 0);
}

TEST(JavaBridge, ProxiesImplementAnInterfaceThroughANativeHandler) {
  std::vector<std::string> seen;
  // One handler serves the whole interface and chooses by method name. It holds seen by reference,
  // so seen must outlive the calls made through the proxy.
  jv::Object l = jv::NewProxy("bridgetest.Sample$Listener", [&](const std::string& m, const std::vector<jv::Object>& a) {
    if (m == "name") return jv::Box(std::string("mine"));
    // Arguments arrive as objects, the int boxed, so they are unboxed before use.
    seen.push_back(m + " " + jv::UnboxString(a.at(0)) + " " + std::to_string(jv::UnboxInt(a.at(1))));
    return jv::Object();
  });
  ASSERT_TRUE(l);
  EXPECT_EQ(Sample().CallStatic<std::string>("callListener", l, "hello", 5), "mine/true/true");
  // "name" returns before the push, so just the event is in the list.
  EXPECT_EQ(seen, std::vector<std::string>{"onEvent hello 5"});
  EXPECT_FALSE(jv::NewProxy("com.nowhere.Listener", {}));
}

TEST(JavaBridge, ProxiesCalledFromManyJavaThreadsAtOnce) {
  std::mutex m;
  std::map<std::string, std::vector<int>> byThread;
  std::atomic<int> total{0};
  jv::Object l = jv::NewProxy("bridgetest.Sample$Listener", [&](const std::string& method, const std::vector<jv::Object>& a) {
    // Leaves before the lock, as other methods touch no shared data.
    if (method != "onEvent") return jv::Object();
    // The handler runs on the calling Java threads, several at once, and a map insert must not
    // overlap another.
    std::lock_guard lock(m);
    byThread[jv::UnboxString(a[0])].push_back(jv::UnboxInt(a[1]));
    ++total;
    return jv::Object();
  });
  // The map is read below without the lock, which relies on this call returning after its four
  // threads are done.
  Sample().CallStatic("callFromThreads", l, 4, 50);
  EXPECT_EQ(total.load(), 200);
  ASSERT_EQ(byThread.size(), 4u);
  for (const auto& [name, ns] : byThread) {
    ASSERT_EQ(ns.size(), 50u) << name;
    // Threads may interleave, but each one's own 50 calls must arrive in order.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ns[i], i);
  }
}

TEST(JavaBridge, AReleasedProxyNoLongerReachesTheGame) {
  int calls = 0;
  {
    jv::Object l = jv::NewProxy("bridgetest.Sample$Listener", [&](const std::string&, const std::vector<jv::Object>&) {
      ++calls;
      return jv::Object();
    });
    // The Java side holds on to the proxy, so the Java object is still there after l is gone.
    Sample().CallStatic("keep", l);
    EXPECT_EQ(Sample().CallStatic<std::string>("callKept"), "called");
    EXPECT_EQ(calls, 1);
  }
  // The kept object can still be called and answers normally, but the handler no longer runs; it
  // must not, since it may refer to things that have gone out of scope.
  EXPECT_EQ(Sample().CallStatic<std::string>("callKept"), "called");
  EXPECT_EQ(calls, 1);
}

TEST(JavaBridge, RunnablesNativeThreadsAndWorkForTheMainThread) {
  int ran = 0;
  Sample().CallStatic("run", jv::NewRunnable([&] { ++ran; }));
  EXPECT_EQ(ran, 1);

  // A thread of our own is attached on its first call and detached when done.
  Sample().CallStatic("clear");
  std::thread t([] {
    Sample().CallStatic("record", "from a native thread");
    jv::DetachCurrentThread();
    // A call after the detach has to attach the thread again by itself.
    Sample().CallStatic("record", "attached again");
  });
  t.join();
  EXPECT_EQ(Sample().CallStatic<int>("callCount"), 2);
  EXPECT_EQ(Sample().CallStatic<std::string>("lastCall"), "attached again");

  // Work posted from Java threads runs where and when the main loop says.
  const auto mainId = std::this_thread::get_id();
  std::vector<bool> onMain;
  jv::Object l = jv::NewProxy("bridgetest.Sample$Listener", [&](const std::string& m, const std::vector<jv::Object>&) {
    // The posted work runs after the handler has returned, so it may refer to the test's own
    // onMain and mainId but not to the handler's arguments.
    if (m == "onEvent") jv::PostToMainThread([&] { onMain.push_back(std::this_thread::get_id() == mainId); });
    return jv::Object();
  });
  Sample().CallStatic("callFromThreads", l, 3, 2);
  // Three threads with two events each have posted six pieces of work by now, and none may run
  // before RunPosted.
  EXPECT_TRUE(onMain.empty());
  jv::RunPosted();
  EXPECT_EQ(onMain, std::vector<bool>(6, true));
}

}  // namespace
