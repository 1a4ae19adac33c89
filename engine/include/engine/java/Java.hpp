#pragma once
// The bridge to Java classes over JNI: one JVM per process, started on request (a desktop build
// runs without one and pays nothing). Classes by name, static and instance calls with typed
// results, static fields, constructors with arguments, proxies implementing a Java interface and
// delegates run as java.lang.Runnable.
//
//   java::StartVm({.classPath = {"sdk/classes"}}, &error);
//   java::Class util = java::Class::Find("com.example.Util");    // empty when it is not there
//   int n = util.CallStatic<int>("count", "key", 3);               // count(String, int)
//   java::Object b = java::Class::Find("android.os.Bundle").New();
//   b.Call("putString", "name_s", "x");
//   java::Object l = java::NewProxy("com.example.Ad$Listener",
//       [](const std::string& method, const std::vector<java::Object>& args) { ...; return java::Object(); });
//
// Methods are found by name and by the arguments given (bool → boolean, int → int or long,
// long long → long, float, double, text → String, Object → any parameter it is an instance of).
// Nothing throws: a Java exception is caught after the call, logged once as a warning with its
// text, cleared, and the call answers empty (false, 0, "", null). LastError() holds the text.
// Any thread may call in; threads are attached on first use and detached when they end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::java {

struct ObjectState;  // one global reference, shared by the copies of an Object
class Object;
class Class;

// An argument of a Java call.
class Value {
 public:
  enum class Kind { Void, Bool, Int, Long, Float, Double, String, Object, Null };
  Value(bool v) : kind(Kind::Bool), b(v) {}                  // NOLINT: boxed on purpose
  Value(int v) : kind(Kind::Int), i(v) {}                    // NOLINT
  Value(long v) : kind(Kind::Long), l(v) {}                  // NOLINT
  Value(long long v) : kind(Kind::Long), l(v) {}             // NOLINT
  Value(float v) : kind(Kind::Float), f(v) {}                // NOLINT
  Value(double v) : kind(Kind::Double), d(v) {}              // NOLINT
  Value(const char* v) : kind(v ? Kind::String : Kind::Null), text(v ? v : "") {}  // NOLINT
  Value(const std::string& v) : kind(Kind::String), text(v) {}  // NOLINT
  Value(std::nullptr_t) : kind(Kind::Null) {}                // NOLINT
  Value(const Object& o);                                    // NOLINT
  Value(const Class& c);                                     // NOLINT: the java.lang.Class object

  Kind kind;
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  float f = 0;
  double d = 0;
  std::string text;
  std::shared_ptr<ObjectState> object;
};

namespace detail {
// What a call answered, before it is turned into the type the caller asked for.
struct Result {
  Value::Kind kind = Value::Kind::Void;
  bool b = false;
  int64_t l = 0;
  double d = 0;
  std::string text;
  std::shared_ptr<ObjectState> object;
};
inline Result EmptyResult(Value::Kind want) {
  Result r;
  r.kind = want;
  return r;
}
template <class R>
constexpr Value::Kind Want();
template <class R>
R As(Result&& r);
Result Invoke(const Object& target, const Class* statics, const std::string& method, std::vector<Value> args,
              Value::Kind want);
Result GetStaticField(const Class& cls, const std::string& field, Value::Kind want);
Object Construct(const Class& cls, std::vector<Value> args);
}  // namespace detail

struct VmOptions {
  std::vector<std::string> classPath;  // folders or jars
  std::vector<std::string> options;    // extra JVM options, e.g. "-Xmx64m"
};

// Starts the one JVM of the process. Answers true when it runs (also when it already did; the
// class path cannot change then). On failure `error` says why and every call answers empty.
bool StartVm(const VmOptions& options, std::string* error = nullptr);
bool VmRunning();
// The JVM library that StartVm would load: $JAVA_HOME, else the JDK of `javac` on the PATH, else
// the JDK the build found.
std::string JvmLibraryPath();

// Text of the last failure on this thread: a Java exception's toString(), or what was missing.
const std::string& LastError();

// Runs `fn` on the game's main thread at the start of the next frame (from any thread).
void PostToMainThread(std::function<void()> fn);
// Runs what was posted so far; the frame loop calls it, tests may too.
void RunPosted();

void DetachCurrentThread();

class Object {
 public:
  Object() = default;
  bool IsNull() const { return !s_; }
  explicit operator bool() const { return !IsNull(); }

  template <class R = void, class... A>
  R Call(const std::string& method, const A&... args) const {
    return detail::As<R>(detail::Invoke(*this, nullptr, method, {Value(args)...}, detail::Want<R>()));
  }
  // java.lang.Object.toString() ("" for null).
  std::string ToString() const;
  // The runtime class's name ("" for null).
  const std::string& ClassName() const;
  bool IsInstanceOf(const std::string& className) const;
  bool SameAs(const Object& other) const;

  explicit Object(std::shared_ptr<ObjectState> s) : s_(std::move(s)) {}
  const std::shared_ptr<ObjectState>& state() const { return s_; }

 private:
  std::shared_ptr<ObjectState> s_;
};

class Class {
 public:
  Class() = default;
  // A handle on the class, cached for the process; empty (with LastError) when it cannot be
  // loaded. Dotted names, nested classes with '$'.
  static Class Find(const std::string& name);
  bool IsNull() const { return object_.IsNull(); }
  explicit operator bool() const { return !IsNull(); }
  const std::string& Name() const { return name_; }
  const Object& AsObject() const { return object_; }

  template <class R = void, class... A>
  R CallStatic(const std::string& method, const A&... args) const {
    return detail::As<R>(detail::Invoke(object_, this, method, {Value(args)...}, detail::Want<R>()));
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    return detail::As<R>(detail::GetStaticField(*this, field, detail::Want<R>()));
  }
  template <class... A>
  Object New(const A&... args) const {
    return detail::Construct(*this, {Value(args)...});
  }

  // Why Find came back empty (the Java error's text).
  const std::string& Error() const { return error_; }

 private:
  Class(std::string name, Object object, std::string error = {})
      : name_(std::move(name)), object_(std::move(object)), error_(std::move(error)) {}
  std::string name_;
  Object object_;
  std::string error_;
};

// An object implementing the named interface whose methods all go to `handler` (on whatever
// thread Java calls them). Object's own methods (equals, hashCode, toString) answer in Java.
// Once the last copy of the returned Object is gone, later calls from Java do nothing.
using ProxyHandler = std::function<Object(const std::string& method, const std::vector<Object>& args)>;
Object NewProxy(const std::string& interfaceName, ProxyHandler handler);
// A java.lang.Runnable that runs `fn` (on the thread Java runs it on).
Object NewRunnable(std::function<void()> fn);

// Boxed values (proxy arguments), and back: java.lang.Integer, Boolean, Long, String.
Object Box(int value);
Object Box(bool value);
Object Box(long long value);
Object Box(const std::string& text);
int UnboxInt(const Object& o);        // 0 unless an Integer (or Short/Byte)
bool UnboxBool(const Object& o);      // false unless a true Boolean
long long UnboxLong(const Object& o); // any boxed integer number
std::string UnboxString(const Object& o);  // "" unless a String

// Counters for tests and benchmarks.
struct Stats {
  uint64_t calls = 0;
  uint64_t exceptions = 0;
  uint64_t lookups = 0;  // reflective method searches (a cached call does none)
};
Stats GetStats();

inline Value::Value(const Object& o) : kind(o ? Kind::Object : Kind::Null), object(o.state()) {}
inline Value::Value(const Class& c) : Value(c.AsObject()) {}

namespace detail {
template <class R>
constexpr Value::Kind Want() {
  if constexpr (std::is_same_v<R, void>) return Value::Kind::Void;
  else if constexpr (std::is_same_v<R, bool>) return Value::Kind::Bool;
  else if constexpr (std::is_same_v<R, int>) return Value::Kind::Int;
  else if constexpr (std::is_same_v<R, long long> || std::is_same_v<R, long>) return Value::Kind::Long;
  else if constexpr (std::is_same_v<R, float>) return Value::Kind::Float;
  else if constexpr (std::is_same_v<R, double>) return Value::Kind::Double;
  else if constexpr (std::is_same_v<R, std::string>) return Value::Kind::String;
  else if constexpr (std::is_same_v<R, Object>) return Value::Kind::Object;
  else static_assert(sizeof(R) == 0, "a Java call answers void, bool, int, long long, float, double, std::string or Object");
}
template <class R>
R As(Result&& r) {
  if constexpr (std::is_same_v<R, void>) return;
  else if constexpr (std::is_same_v<R, bool>) return r.b;
  else if constexpr (std::is_integral_v<R>) return static_cast<R>(r.l);
  else if constexpr (std::is_floating_point_v<R>) return static_cast<R>(r.d);
  else if constexpr (std::is_same_v<R, std::string>) return std::move(r.text);
  else return Object(std::move(r.object));
}
}  // namespace detail

}  // namespace engine::java
