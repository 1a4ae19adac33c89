// Proxies and runnables: Java objects whose calls come back to a native handler by id.
#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.hpp"
#include "java/JavaInternal.hpp"

namespace engine::java {
namespace detail {
// The size travels beside each array because an extern array of unknown bound has no sizeof at the
// point where DefineBridgeClasses hands it to the JVM.
extern const unsigned char kNativeHandlerClass[];
extern const size_t kNativeHandlerClassSize;
extern const unsigned char kNativeRunnableClass[];
extern const size_t kNativeRunnableClassSize;
}  // namespace detail

namespace {

// Guards g_handlers and g_nextId. It is held only for map work, never while a handler runs.
std::mutex g_handlersMutex;
std::unordered_map<uint64_t, std::shared_ptr<ProxyHandler>> g_handlers;
// Ids start at 1, since ObjectState::proxyId holds 0 for an object that has no handler.
uint64_t g_nextId = 1;
// Both classes are global references set by DefineBridgeClasses and null before it. A local
// reference would die with the native call that made it, while Make needs these for every later
// proxy.
jclass g_handlerClass = nullptr;
jclass g_runnableClass = nullptr;

// Stores the handler under a fresh id and returns that id, the only thing the Java object carries.
// Whoever registers must see that ReleaseHandler is called with it, or the handler stays in the
// map.
uint64_t Register(ProxyHandler handler) {
  std::lock_guard lock(g_handlersMutex);
  uint64_t id = g_nextId++;
  g_handlers[id] = std::make_shared<ProxyHandler>(std::move(handler));
  return id;
}

// Runs on whichever thread Java makes the call from, so the handler may be entered by several
// threads at once. The parameters after env and the class must match the signature string given to
// RegisterNatives.
jobject JNICALL CallFromJava(JNIEnv* env, jclass, jlong id, jstring method, jobjectArray args) {
  // Copying the shared pointer under the lock and calling after it is freed lets a handler create
  // or release proxies without deadlock. It also keeps the handler alive if its id is released
  // during the call.
  std::shared_ptr<ProxyHandler> handler;
  {
    std::lock_guard lock(g_handlersMutex);
    auto it = g_handlers.find(static_cast<uint64_t>(id));
    if (it != g_handlers.end()) handler = it->second;
  }
  if (!handler) return nullptr;  // the game let go of this proxy: the call does nothing
  std::vector<Object> list;
  const jsize n = args ? env->GetArrayLength(args) : 0;
  // Adopt deletes each local reference as it goes, so a long argument array does not fill the
  // JVM's local reference table.
  for (jsize i = 0; i < n; ++i) list.push_back(detail::Adopt(env, env->GetObjectArrayElement(args, i)));
  try {
    Object result = (*handler)(detail::ToUtf8(env, method), list);
    // The result's global reference may go with the last copy when this function returns. A new
    // local reference stays valid until Java has received the value.
    return result ? env->NewLocalRef(result.state()->ref) : nullptr;
  } catch (const std::exception& e) {
    // A native fault must not unwind through the JVM's frames: it becomes a Java exception.
    jclass rt = env->FindClass("java/lang/RuntimeException");
    // ThrowNew only marks the exception as pending. Control goes on to the final return, and Java
    // sees the exception instead of that null.
    env->ThrowNew(rt, e.what());
  } catch (...) {
    jclass rt = env->FindClass("java/lang/RuntimeException");
    env->ThrowNew(rt, "native handler failed");
  }
  return nullptr;
}

// Passes the id to the class's constructor taking one long. The callers have already checked that
// there is an env, and cls must be a class stored by DefineBridgeClasses.
Object Make(jclass cls, uint64_t id) {
  JNIEnv* env = detail::Env();
  jmethodID ctor = env->GetMethodID(cls, "<init>", "(J)V");
  jobject o = env->NewObject(cls, ctor, static_cast<jlong>(id));
  if (detail::Caught(env, "native handler")) return Object();
  return detail::Adopt(env, o);
}

}  // namespace

namespace detail {

void ReleaseHandler(uint64_t id) {
  // Locals are destroyed in reverse order, so declaring this before the lock is what makes the
  // mutex open before the handler dies. With the two swapped, a captured proxy that releases its
  // own handler would lock the same mutex again.
  std::shared_ptr<ProxyHandler> last;  // destroyed outside the lock: it may hold Java objects
  std::lock_guard lock(g_handlersMutex);
  auto it = g_handlers.find(id);
  if (it == g_handlers.end()) return;
  last = std::move(it->second);
  g_handlers.erase(it);
}

// Needs a valid env and a non-null error, which is written without a check on failure.
bool DefineBridgeClasses(JNIEnv* env, std::string* error) {
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID system = env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallStaticObjectMethod(loaderClass, system);
  // Defines one class from its bytes and swaps the local reference for a global one. Null means
  // failure, with the exception already cleared by Caught so that further JNI calls are allowed.
  auto define = [&](const char* name, const unsigned char* bytes, size_t size) -> jclass {
    jclass c = env->DefineClass(name, loader, reinterpret_cast<const jbyte*>(bytes), static_cast<jsize>(size));
    if (!c || env->ExceptionCheck()) {
      Caught(env, std::string("defining ") + name);
      return nullptr;
    }
    jclass g = static_cast<jclass>(env->NewGlobalRef(c));
    env->DeleteLocalRef(c);
    return g;
  };
  g_handlerClass = define("org/skidline/bridge/NativeHandler", kNativeHandlerClass, kNativeHandlerClassSize);
  if (!g_handlerClass) return *error = LastError(), false;
  // The native method has to be bound before Java first calls it, or that call ends in an
  // UnsatisfiedLinkError. In the signature J is the id, followed by the method name and the
  // argument array.
  JNINativeMethod natives[] = {{const_cast<char*>("call"),
                                const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
                                reinterpret_cast<void*>(&CallFromJava)}};
  if (env->RegisterNatives(g_handlerClass, natives, 1) != 0 || Caught(env, "registering the native handler"))
    return *error = LastError(), false;
  g_runnableClass = define("org/skidline/bridge/NativeRunnable", kNativeRunnableClass, kNativeRunnableClassSize);
  if (!g_runnableClass) return *error = LastError(), false;
  env->DeleteLocalRef(loader);
  env->DeleteLocalRef(loaderClass);
  return true;
}

}  // namespace detail

Object NewProxy(const std::string& interfaceName, ProxyHandler handler) {
  JNIEnv* env = detail::Env();
  if (!env) {
    detail::SetLastError("no Java VM");
    return Object();
  }
  Class iface = Class::Find(interfaceName);
  if (!iface) {
    Debug::LogWarning("Java: no interface " + interfaceName + " for a proxy: " + LastError());
    return Object();
  }
  // From here on the id must be released on each failing path, because no Object owns it until
  // proxyId is set at the end.
  const uint64_t id = Register(std::move(handler));
  Object h = Make(g_handlerClass, id);
  if (!h) {
    detail::ReleaseHandler(id);
    return Object();
  }
  Class proxyClass = Class::Find("java.lang.reflect.Proxy");
  Object loader = iface.AsObject().Call<Object>("getClassLoader");
  // getClassLoader gives null for classes of the bootstrap loader, such as java.lang.Runnable, so
  // the system loader stands in for those.
  if (!loader) loader = Class::Find("java.lang.ClassLoader").CallStatic<Object>("getSystemClassLoader");
  // Class[] { iface }
  jclass classClass = env->FindClass("java/lang/Class");
  jobjectArray list = env->NewObjectArray(1, classClass, iface.AsObject().state()->ref);
  env->DeleteLocalRef(classClass);
  Object interfaces = detail::Adopt(env, list);
  Object proxy = proxyClass.CallStatic<Object>("newProxyInstance", loader, interfaces, h);
  if (!proxy) {
    detail::ReleaseHandler(id);
    return Object();
  }
  // The id goes to the proxy and not to h, so the handler's life follows the native copies of the
  // proxy.
  proxy.state()->proxyId = id;
  return proxy;
}

Object NewRunnable(std::function<void()> fn) {
  if (!detail::Env()) {
    detail::SetLastError("no Java VM");
    return Object();
  }
  // A runnable uses the same handler table as a proxy. The wrapper ignores the method name and
  // arguments, and an empty function does nothing instead of throwing bad_function_call.
  const uint64_t id = Register([fn = std::move(fn)](const std::string&, const std::vector<Object>&) {
    if (fn) fn();
    return Object();
  });
  Object r = Make(g_runnableClass, id);
  if (!r) {
    detail::ReleaseHandler(id);
    return Object();
  }
  r.state()->proxyId = id;
  return r;
}

Object Box(int value) { return Class::Find("java.lang.Integer").CallStatic<Object>("valueOf", value); }
Object Box(bool value) { return Class::Find("java.lang.Boolean").CallStatic<Object>("valueOf", value); }
Object Box(long long value) { return Class::Find("java.lang.Long").CallStatic<Object>("valueOf", value); }
Object Box(const std::string& text) {
  JNIEnv* env = detail::Env();
  return env ? detail::Adopt(env, detail::ToJava(env, text)) : Object();
}

// Accepts only types whose values fit an int. A Long holding 5 therefore gives 0 and is not
// narrowed, while UnboxLong takes an Integer 5 and widens it.
int UnboxInt(const Object& o) {
  if (o.IsInstanceOf("java.lang.Integer") || o.IsInstanceOf("java.lang.Short") || o.IsInstanceOf("java.lang.Byte"))
    return o.Call<int>("intValue");
  return 0;
}
bool UnboxBool(const Object& o) { return o.IsInstanceOf("java.lang.Boolean") && o.Call<bool>("booleanValue"); }
long long UnboxLong(const Object& o) {
  if (o.IsInstanceOf("java.lang.Long") || o.IsInstanceOf("java.lang.Integer") || o.IsInstanceOf("java.lang.Short") ||
      o.IsInstanceOf("java.lang.Byte"))
    return o.Call<long long>("longValue");
  return 0;
}
std::string UnboxString(const Object& o) { return o.IsInstanceOf("java.lang.String") ? o.ToString() : std::string(); }

}  // namespace engine::java
