#pragma once
// Internal: the JNI side of the bridge.
#include <jni.h>

#include <mutex>
#include <string>

#include "engine/java/Java.hpp"

namespace engine::java {

struct ObjectState {
  jobject ref = nullptr;  // a global reference
  std::mutex classMutex;  // copies of one Object may be used on several threads
  std::string className;  // filled on first need
  bool classKnown = false;
  uint64_t proxyId = 0;   // a proxy's or runnable's handler, released with the last copy
  ~ObjectState();
};

namespace detail {
JavaVM* Vm();
// The calling thread's env, attaching the thread when needed; null without a JVM.
JNIEnv* Env();
// Wraps a local reference in a shared global one (null stays empty). Deletes the local.
Object Adopt(JNIEnv* env, jobject local);
// Checks for a pending exception: logs it once with `where`, clears it, keeps its text in
// LastError. Answers true when there was one.
bool Caught(JNIEnv* env, const std::string& where);
void SetLastError(std::string text);
std::string ToUtf8(JNIEnv* env, jstring s);
jstring ToJava(JNIEnv* env, const std::string& utf8);
// Defines the bridge's own classes and registers their native method (once, after start).
bool DefineBridgeClasses(JNIEnv* env, std::string* error);
void ReleaseHandler(uint64_t id);
void CountCall();
}  // namespace detail

}  // namespace engine::java
