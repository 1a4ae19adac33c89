// Starting the JVM, per-thread environments and work posted to the main thread.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "java/JavaInternal.hpp"

namespace engine::java {
namespace {

std::mutex g_startMutex;
// Atomic so that Env and VmRunning can read it on any thread without taking g_startMutex.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, when the thread ends, a thread the bridge attached.
struct AttachGuard {
  // Set only by Env after a successful attach. Threads that Java owns, or that created the JVM,
  // keep it false and are never detached from here.
  bool attached = false;
  ~AttachGuard() {
    if (attached)
      if (JavaVM* vm = g_vm.load()) vm->DetachCurrentThread();
  }
};
thread_local AttachGuard t_attach;
// One text per thread: a failure on a worker is not seen by LastError on the main thread.
thread_local std::string t_lastError;

std::mutex g_postMutex;
std::vector<std::function<void()>> g_posted;

class PostedWork : public EngineSystem {
 public:
  void BeginFrame() override { RunPosted(); }
};

// Derives the JDK's home from the first usable javac. If /usr/bin/javac links to
// /opt/jdk/bin/javac, canonical follows the link and two parent steps give /opt/jdk. An entry
// whose link cannot be resolved is passed over for the next one.
std::string JdkOfJavacOnPath() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    std::filesystem::path javac = std::filesystem::path(dir) / "javac";
    if (dir.empty() || !std::filesystem::exists(javac, ec)) continue;
    auto real = std::filesystem::canonical(javac, ec);
    if (!ec) return real.parent_path().parent_path().string();
  }
  return {};
}

std::string LibIn(const std::string& home) {
  if (home.empty()) return {};
  std::error_code ec;
  auto lib = std::filesystem::path(home) / "lib" / "server" / "libjvm.so";
  return std::filesystem::exists(lib, ec) ? lib.string() : std::string();
}

using CreateVmFn = jint (*)(JavaVM**, void**, void*);

}  // namespace

// Tries JAVA_HOME, then the JDK of javac, then the compiled-in SKID_JAVA_HOME. A JAVA_HOME without
// lib/server/libjvm.so does not end the search. Empty means none of them has the library.
std::string JvmLibraryPath() {
  if (const char* home = std::getenv("JAVA_HOME"))
    if (auto lib = LibIn(home); !lib.empty()) return lib;
  if (auto lib = LibIn(JdkOfJavacOnPath()); !lib.empty()) return lib;
  return LibIn(SKID_JAVA_HOME);
}

bool StartVm(const VmOptions& options, std::string* error) {
  std::lock_guard lock(g_startMutex);
  // Once a JVM is stored, the options of a later call are ignored.
  if (g_vm.load()) return true;
  auto fail = [&](std::string why) {
    if (error) *error = why;
    detail::SetLastError(std::move(why));
    return false;
  };
  const std::string lib = JvmLibraryPath();
  if (lib.empty()) return fail("no JVM found (set JAVA_HOME or put javac on the PATH)");
  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail("cannot load " + lib + ": " + dlerror());
  auto create = reinterpret_cast<CreateVmFn>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) return fail(lib + " has no JNI_CreateJavaVM");

  std::string classPath = "-Djava.class.path=";
  // Two entries a.jar and b.jar give -Djava.class.path=a.jar:b.jar.
  for (size_t i = 0; i < options.classPath.size(); ++i) classPath += (i ? ":" : "") + options.classPath[i];
  // -Xrs: the game keeps its own handling of SIGINT/SIGTERM.
  std::vector<std::string> texts = {classPath, "-Xrs", "-XX:+UseSerialGC"};
  texts.insert(texts.end(), options.options.begin(), options.options.end());
  std::vector<JavaVMOption> opts(texts.size());
  // The options point into the strings, so texts must be complete before this loop and stay
  // untouched until create returns. Growing the vector afterwards could leave the pointers
  // dangling.
  for (size_t i = 0; i < texts.size(); ++i) opts[i].optionString = texts[i].data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(opts.size());
  args.options = opts.data();
  // With this false, an option the JVM does not know makes the start fail instead of being
  // skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return fail("the JVM did not start");
  g_vm = vm;
  std::string why;
  if (!detail::DefineBridgeClasses(env, &why)) return fail("the bridge classes did not load: " + why);
  // Static because the engine keeps a pointer to the system after this function returns.
  static PostedWork posted;
  Engine::Get().AddSystem(&posted);
  Debug::Log("Java VM started (" + lib + ")");
  return true;
}

bool VmRunning() { return g_vm.load() != nullptr; }

const std::string& LastError() { return t_lastError; }

// May be called from any thread. The function runs at the next RunPosted, not here.
void PostToMainThread(std::function<void()> fn) {
  std::lock_guard lock(g_postMutex);
  g_posted.push_back(std::move(fn));
}

void RunPosted() {
  // Taking the whole list first lets the functions run without the lock, so they may post again.
  // Work they post lands in the emptied list and waits for the next call.
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(g_postMutex);
    work.swap(g_posted);
  }
  for (auto& fn : work) fn();
}

void DetachCurrentThread() {
  // Undoes only an attach made by Env. Clearing the flag afterwards keeps AttachGuard from
  // detaching a second time when the thread ends.
  if (!t_attach.attached) return;
  if (JavaVM* vm = g_vm.load()) vm->DetachCurrentThread();
  t_attach.attached = false;
}

namespace detail {

JavaVM* Vm() { return g_vm.load(); }

JNIEnv* Env() {
  JavaVM* vm = g_vm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  // Threads the JVM knows (the main thread, Java's own) answer here without thread-locals.
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK) return env;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  // Touching the thread-local also constructs it for this thread, which is what makes its
  // destructor run at thread exit.
  t_attach.attached = true;
  return env;
}

void SetLastError(std::string text) { t_lastError = std::move(text); }

}  // namespace detail
}  // namespace engine::java
