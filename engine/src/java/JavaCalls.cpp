// Classes, objects and calls: methods are found once by reflection and then called by id.
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.hpp"
#include "java/JavaInternal.hpp"

namespace engine::java {
namespace {

using Kind = Value::Kind;

// Atomics, because calls on several threads raise them without taking g_cacheMutex. g_lookups
// counts runs of reflection, not cache hits, and g_exceptions rises in Caught, so a class that
// Class::Find cannot load is not counted there.
std::atomic<uint64_t> g_calls{0}, g_exceptions{0}, g_lookups{0};

// Handles on the reflection API, taken once.
struct Reflect {
  // Global references keep these classes loaded, which keeps the method ids below valid on every
  // thread.
  jclass classClass, methodClass, ctorClass, fieldClass, stringClass, throwableClass;
  jmethodID getName, isPrimitive, isAssignableFrom, getMethods, getConstructors, getField;
  jmethodID methodName, methodParams, methodReturn, methodModifiers, ctorParams, fieldType, fieldModifiers;
  jmethodID toString;
};

// FindClass gives a local reference that dies with the current native frame, so it is traded for a
// global one that can sit in the static Reflect.
jclass GlobalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  jclass global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

// The static is filled on the first call, and C++ makes other threads wait until that is done. The
// lambda uses the env of the first caller only while it runs; what it keeps are global references
// and ids, which are not tied to a thread.
const Reflect& R(JNIEnv* env) {
  static const Reflect r = [env] {
    Reflect x{};
    x.classClass = GlobalClass(env, "java/lang/Class");
    x.methodClass = GlobalClass(env, "java/lang/reflect/Method");
    x.ctorClass = GlobalClass(env, "java/lang/reflect/Constructor");
    x.fieldClass = GlobalClass(env, "java/lang/reflect/Field");
    x.stringClass = GlobalClass(env, "java/lang/String");
    x.throwableClass = GlobalClass(env, "java/lang/Throwable");
    x.getName = env->GetMethodID(x.classClass, "getName", "()Ljava/lang/String;");
    x.isPrimitive = env->GetMethodID(x.classClass, "isPrimitive", "()Z");
    x.isAssignableFrom = env->GetMethodID(x.classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
    x.getMethods = env->GetMethodID(x.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    x.getConstructors = env->GetMethodID(x.classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    x.getField = env->GetMethodID(x.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    x.methodName = env->GetMethodID(x.methodClass, "getName", "()Ljava/lang/String;");
    x.methodParams = env->GetMethodID(x.methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    x.methodReturn = env->GetMethodID(x.methodClass, "getReturnType", "()Ljava/lang/Class;");
    x.methodModifiers = env->GetMethodID(x.methodClass, "getModifiers", "()I");
    x.ctorParams = env->GetMethodID(x.ctorClass, "getParameterTypes", "()[Ljava/lang/Class;");
    x.fieldType = env->GetMethodID(x.fieldClass, "getType", "()Ljava/lang/Class;");
    x.fieldModifiers = env->GetMethodID(x.fieldClass, "getModifiers", "()I");
    jclass objectClass = env->FindClass("java/lang/Object");
    // Taken from Object, yet a call through this id is virtual, so a String, a Throwable or a game
    // class answers with its own override.
    x.toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(objectClass);
    return x;
  }();
  return r;
}

constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

// A parameter or result type: a primitive's name, or "L" for any reference type.
struct TypeInfo {
  std::string name;  // "int", "boolean", ..., "void", or the class name
  bool primitive = false;
  bool takesString = false;  // a String may be passed
  jclass cls = nullptr;      // global; for instance-of checks
};

// Works out once what Fits, Arguments and Convert later need, so that choosing an overload takes
// no further reflection. Names are in the form of Class.getName: "int" for a primitive,
// "java.lang.String" for a class, "[I" for an int array, which counts as a reference.
TypeInfo Describe(JNIEnv* env, jclass type) {
  const Reflect& r = R(env);
  TypeInfo t;
  t.name = detail::ToUtf8(env, static_cast<jstring>(env->CallObjectMethod(type, r.getName)));
  t.primitive = env->CallBooleanMethod(type, r.isPrimitive);
  if (!t.primitive) {
    // True for String itself and for its supertypes such as Object or CharSequence, so text can be
    // passed to a parameter declared as one of those.
    t.takesString = env->CallBooleanMethod(type, r.isAssignableFrom, r.stringClass);
    // The TypeInfo outlives the local frame of the call that made it, since it goes into a cache
    // whose entries are not erased. A local reference would be dead by the next lookup.
    t.cls = static_cast<jclass>(env->NewGlobalRef(type));
  }
  return t;
}

// One method or constructor, ready to be called. The id fits just the class it was reflected from
// and that class's subclasses; for a constructor, result stays empty because NewObjectA does not
// need it.
struct Callable {
  jmethodID id = nullptr;
  bool isStatic = false;
  bool isCtor = false;
  std::vector<TypeInfo> params;
  TypeInfo result;
};

// Every method (or constructor) of a class with a given name and number of parameters.
using Overloads = std::vector<Callable>;

// Guards the three caches below. It is not recursive, so code that runs while it is held must not
// call Lookup, Class::Find or GetStaticField.
std::mutex g_cacheMutex;
std::unordered_map<std::string, Overloads>& MethodCache() {
  static auto* m = new std::unordered_map<std::string, Overloads>;  // kept to the end of the process
  return *m;
}
// Keyed by the name as the caller wrote it. Only classes that were found are stored, so a failed
// name is tried again on the next Find.
std::unordered_map<std::string, Class>& ClassCache() {
  static auto* m = new std::unordered_map<std::string, Class>;
  return *m;
}
// A null id marks a field that exists but is not static. That answer is cached too, so asking
// again costs no reflection.
struct FieldInfo {
  jfieldID id = nullptr;
  TypeInfo type;
};
std::unordered_map<std::string, FieldInfo>& FieldCache() {
  static auto* m = new std::unordered_map<std::string, FieldInfo>;
  return *m;
}

// Collects the overloads by walking everything getMethods or getConstructors returns. Those list
// public members, and for methods the inherited ones as well. A varargs method counts as having
// one array parameter for its tail. Lookup calls this with g_cacheMutex held.
Overloads Reflectively(JNIEnv* env, jclass cls, const std::string& name, size_t arity, bool ctor) {
  ++g_lookups;
  const Reflect& r = R(env);
  Overloads out;
  auto all = static_cast<jobjectArray>(env->CallObjectMethod(cls, ctor ? r.getConstructors : r.getMethods));
  if (!all || env->ExceptionCheck()) return out;
  const jsize n = env->GetArrayLength(all);
  for (jsize i = 0; i < n; ++i) {
    jobject m = env->GetObjectArrayElement(all, i);
    if (!ctor) {
      auto mname = static_cast<jstring>(env->CallObjectMethod(m, r.methodName));
      const bool same = detail::ToUtf8(env, mname) == name;
      // Local references are dropped on each turn because a class can have hundreds of methods,
      // far more than the 16 slots LocalFrame asks for.
      env->DeleteLocalRef(mname);
      if (!same) {
        env->DeleteLocalRef(m);
        continue;
      }
    }
    auto params = static_cast<jobjectArray>(env->CallObjectMethod(m, ctor ? r.ctorParams : r.methodParams));
    // The count is compared before the types are described, so no global references are made for
    // overloads that could not be called with this many arguments.
    if (static_cast<size_t>(env->GetArrayLength(params)) == arity) {
      Callable c;
      c.isCtor = ctor;
      // FromReflectedMethod takes a Constructor as well as a Method, so one line serves both
      // cases.
      c.id = env->FromReflectedMethod(m);
      c.isStatic = !ctor && (env->CallIntMethod(m, r.methodModifiers) & kStatic);
      for (size_t p = 0; p < arity; ++p) {
        auto type = static_cast<jclass>(env->GetObjectArrayElement(params, static_cast<jsize>(p)));
        c.params.push_back(Describe(env, type));
        env->DeleteLocalRef(type);
      }
      if (!ctor) {
        auto ret = static_cast<jclass>(env->CallObjectMethod(m, r.methodReturn));
        c.result = Describe(env, ret);
        env->DeleteLocalRef(ret);
      }
      out.push_back(std::move(c));
    }
    env->DeleteLocalRef(params);
    env->DeleteLocalRef(m);
  }
  env->DeleteLocalRef(all);
  return out;
}

// 2: exact, 1: widened or by reference, 0: does not fit.
int Fits(JNIEnv* env, const Value& v, const TypeInfo& p) {
  switch (v.kind) {
    case Kind::Bool: return p.name == "boolean" ? 2 : 0;
    case Kind::Int: return p.name == "int" ? 2 : (p.name == "long" || p.name == "double" || p.name == "float") ? 1 : 0;
    case Kind::Long: return p.name == "long" ? 2 : (p.name == "double" || p.name == "float") ? 1 : 0;
    case Kind::Float: return p.name == "float" ? 2 : p.name == "double" ? 1 : 0;
    case Kind::Double: return p.name == "double" ? 2 : 0;
    case Kind::String: return p.takesString ? (p.name == "java.lang.String" ? 2 : 1) : 0;
    case Kind::Null: return p.primitive ? 0 : 1;
    case Kind::Object: return !p.primitive && env->IsInstanceOf(v.object->ref, p.cls) ? 1 : 0;
    case Kind::Void: return 0;
  }
  return 0;
}

// Adds up the scores of Fits and keeps the highest. For (int, text), an overload (int, String)
// gets 2+2=4 and beats (int, Object) with 2+1=3. On a tie, such as (long, String) with 1+2=3
// against (int, Object), the one listed first stays. The list must hold overloads with exactly
// args.size() parameters, as Lookup ensures. Returns null if none fits.
const Callable* Pick(JNIEnv* env, const Overloads& list, const std::vector<Value>& args, bool wantStatic) {
  const Callable* best = nullptr;
  // Starts below zero so that a call without arguments, whose score is 0, still selects its
  // method.
  int bestScore = -1;
  for (const auto& c : list) {
    if (!c.isCtor && c.isStatic != wantStatic) continue;
    int score = 0;
    for (size_t i = 0; i < args.size() && score >= 0; ++i) {
      int f = Fits(env, args[i], c.params[i]);
      // One argument that does not fit rules out the overload: -1 ends the loop and cannot beat
      // bestScore.
      score = f == 0 ? -1 : score + f;
    }
    if (score > bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  return best;
}

// Lists the argument kinds for the warnings about a missing overload, for example "int, text".
std::string KindsOf(const std::vector<Value>& args) {
  // Indexed by the numeric value of Kind, so the order here has to follow the enum.
  static const char* names[] = {"void", "bool", "int", "long", "float", "double", "text", "object", "null"};
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : ", ") + std::string(names[static_cast<int>(a.kind)]);
  return s;
}

// Fills the JNI argument array; strings become local references of the current frame.
std::vector<jvalue> Arguments(JNIEnv* env, const std::vector<Value>& args, const Callable& c) {
  std::vector<jvalue> out(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const Value& a = args[i];
    const std::string& p = c.params[i].name;
    jvalue& v = out[i];
    // jvalue is a union, so the member written must be the one the parameter type reads. An int 5
    // for a double parameter has to be stored as v.d = 5.0; stored as v.i, Java would read its
    // bits as a different number. Both forms of the value come in, and the declared type decides
    // which is used.
    auto number = [&](double d, int64_t l) {
      if (p == "int") v.i = static_cast<jint>(l);
      else if (p == "long") v.j = l;
      else if (p == "float") v.f = static_cast<jfloat>(d);
      else v.d = d;
    };
    switch (a.kind) {
      case Kind::Bool: v.z = a.b ? JNI_TRUE : JNI_FALSE; break;
      case Kind::Int: number(a.i, a.i); break;
      case Kind::Long: number(static_cast<double>(a.l), a.l); break;
      case Kind::Float: number(a.f, static_cast<int64_t>(a.f)); break;
      case Kind::Double: number(a.d, static_cast<int64_t>(a.d)); break;
      case Kind::String: v.l = detail::ToJava(env, a.text); break;
      case Kind::Object: v.l = a.object->ref; break;
      // Null ends here. Void cannot, since Fits gives it 0.
      default: v.l = nullptr; break;
    }
  }
  return out;
}

// Turns a Java answer into what the caller wants; an object asked for as text is its toString().
detail::Result Convert(JNIEnv* env, const std::string& typeName, jvalue v, Kind want, const std::string& where) {
  detail::Result r;
  r.kind = want;
  // A caller that wants nothing may call a method that returns something; the answer is dropped
  // without a warning.
  if (want == Kind::Void) return r;
  if (typeName == "boolean") {
    if (want == Kind::Bool) return r.b = v.z, r;
  } else if (typeName == "int" || typeName == "short" || typeName == "byte" || typeName == "char" || typeName == "long") {
    int64_t l = typeName == "int" ? v.i : typeName == "short" ? v.s : typeName == "byte" ? v.b : typeName == "char" ? v.c : v.j;
    if (want == Kind::Int || want == Kind::Long) return r.l = l, r;
    if (want == Kind::Float || want == Kind::Double) return r.d = static_cast<double>(l), r;
  } else if (typeName == "float" || typeName == "double") {
    if (want == Kind::Float || want == Kind::Double) return r.d = typeName == "float" ? v.f : v.d, r;
  } else if (typeName != "void") {
    if (want == Kind::Object) {
      // Adopt deletes the local reference it is given, so it gets a fresh one and v.l stays with
      // the frame. A null answer becomes a null object.
      r.object = detail::Adopt(env, env->NewLocalRef(v.l)).state();
      return r;
    }
    if (want == Kind::String) {
      // A Java null asked for as text gives empty text and no warning.
      if (!v.l) return r;
      jstring s = env->IsInstanceOf(v.l, R(env).stringClass)
                      ? static_cast<jstring>(env->NewLocalRef(v.l))
                      : static_cast<jstring>(env->CallObjectMethod(v.l, R(env).toString));
      // toString() is Java code and may throw. The exception is cleared here and the text stays
      // empty.
      if (detail::Caught(env, where)) return r;
      r.text = detail::ToUtf8(env, s);
      env->DeleteLocalRef(s);
      return r;
    }
  }
  Debug::LogWarning("Java: " + where + " answers " + typeName + ", not what the game asked for");
  detail::SetLastError(where + " answers " + typeName);
  return detail::EmptyResult(want);
}

// Pushes a local frame for one call and pops it on every way out.
struct LocalFrame {
  JNIEnv* env;
  // Sixteen is the capacity asked for up front; the frame frees every local reference made inside
  // it, however many there are.
  explicit LocalFrame(JNIEnv* e) : env(e) { env->PushLocalFrame(16); }
  // Passing nullptr carries no reference out, so whatever must survive the call has to be global
  // by now, which is what Adopt sees to.
  ~LocalFrame() { env->PopLocalFrame(nullptr); }
};

// Deletes its own references because Object::ClassName can be called with no LocalFrame around it.
std::string ClassNameOf(JNIEnv* env, jobject obj) {
  jclass cls = env->GetObjectClass(obj);
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, R(env).getName));
  std::string s = detail::ToUtf8(env, name);
  env->DeleteLocalRef(name);
  env->DeleteLocalRef(cls);
  return s;
}

// Returns a reference that stays good after the lock is gone: entries are not erased, and a rehash
// of unordered_map does not move its elements. The lock is held during reflection, so two threads
// cannot reflect on the same key twice.
const Overloads& Lookup(JNIEnv* env, jclass cls, const std::string& className, const std::string& name, size_t arity,
                        bool ctor) {
  // For example "java.lang.String#substring/2" or "java.util.ArrayList#<init>/0". Argument types
  // are not part of the key, so Pick still has to choose on each call.
  const std::string key = className + (ctor ? "#<init>/" : "#" + name + "/") + std::to_string(arity);
  std::lock_guard lock(g_cacheMutex);
  auto& cache = MethodCache();
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Reflectively(env, cls, name, arity, ctor)).first;
  return it->second;
}

}  // namespace

ObjectState::~ObjectState() {
  if (proxyId) detail::ReleaseHandler(proxyId);
  if (!ref) return;
  // With no env to be had, the global reference is left as it is, since deleting it needs one.
  if (JNIEnv* env = detail::Env()) env->DeleteGlobalRef(ref);
}

namespace detail {

void CountCall() { ++g_calls; }

// Takes over the local reference: it is deleted here and must not be used afterwards. The new
// global one belongs to the ObjectState and is released with its last owner. Null gives a null
// Object.
Object Adopt(JNIEnv* env, jobject local) {
  if (!local) return Object();
  auto s = std::make_shared<ObjectState>();
  s->ref = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  return Object(std::move(s));
}

// To be called right after a JNI call that may throw, before its result is used. Returns true if
// something was thrown, after clearing, counting and logging it and storing its text as the last
// error.
bool Caught(JNIEnv* env, const std::string& where) {
  if (!env->ExceptionCheck()) return false;
  jthrowable t = env->ExceptionOccurred();
  // Must come before toString below, because JNI forbids ordinary calls while an exception is
  // pending.
  env->ExceptionClear();
  ++g_exceptions;
  std::string text = "(no description)";
  if (t) {
    auto s = static_cast<jstring>(env->CallObjectMethod(t, R(env).toString));
    // Describing the exception can itself throw. That second one is discarded and the default text
    // kept.
    if (env->ExceptionCheck()) env->ExceptionClear();
    else if (s) text = ToUtf8(env, s);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(t);
  }
  Debug::LogWarning("Java exception in " + where + ": " + text);
  SetLastError(text);
  return true;
}

// Converts by hand because JNI's own GetStringUTFChars yields modified UTF-8, which writes
// characters above U+FFFF as two encoded surrogates. Null gives an empty string.
std::string ToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  const jchar* u = env->GetStringChars(s, nullptr);
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    uint32_t c = u[i];
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
    // below as F0 9F 98 80. A half without its partner becomes U+FFFD, as it has no UTF-8 form.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  env->ReleaseStringChars(s, u);
  return out;
}

// The way back from ToUtf8, building UTF-16 for NewString, since NewStringUTF expects modified
// UTF-8. The result is a local reference that the caller's frame or the caller itself must free.
jstring ToJava(JNIEnv* env, const std::string& utf8) {
  std::u16string u;
  u.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    uint32_t c = p[i];
    // The lead byte gives the length; 0 stands for a byte that cannot start a character, such as a
    // stray continuation byte.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length is checked before the continuation bytes are read, so a sequence cut off at the
    // end of the text does not read past it.
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    if (!ok) {  // a broken byte becomes U+FFFD rather than garbage in Java
      u += char16_t(0xFFFD);
      // Moves on by one byte, not by len, so a good character after a broken one is kept: E2 82 41
      // becomes U+FFFD, U+FFFD, "A".
      ++i;
      continue;
    }
    if (len == 2) c = ((c & 0x1F) << 6) | (p[i + 1] & 0x3F);
    else if (len == 3) c = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
    else if (len == 4) c = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
    i += len;
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // The reverse of the joining in ToUtf8: 0x1F600 leaves 0xF600, whose upper ten bits give
      // D83D and lower ten DE00.
      c -= 0x10000;
      u += char16_t(0xD800 + (c >> 10));
      u += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      u += (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? char16_t(0xFFFD) : char16_t(c);
    }
  }
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

// Serves both kinds of call. With statics set, target is the class object itself and its reference
// is used as the jclass; otherwise target is the instance and its runtime class is searched. Each
// failure logs or stores an error and returns the empty result for want, so callers get no Java
// exception.
Result Invoke(const Object& target, const Class* statics, const std::string& method, std::vector<Value> args,
              Kind want) {
  Result empty = EmptyResult(want);
  JNIEnv* env = Env();
  const std::string className = statics ? statics->Name() : target.ClassName();
  const std::string where = className + "." + method;
  if (!env) {
    SetLastError("no Java VM");
    return empty;
  }
  if (target.IsNull()) {
    // A Class that Find could not load carries the reason in Error(), so the message can name the
    // original cause.
    const std::string why = statics ? statics->Error().empty() ? "no class " + statics->Name() : statics->Error()
                                    : "a null object";
    Debug::LogWarning("Java: cannot call " + (statics ? where : method) + ": " + why);
    SetLastError(why);
    return empty;
  }
  CountCall();
  // Must be in place before the first local reference below and last until Convert is done,
  // because v.l and the string arguments live in this frame.
  LocalFrame frame(env);
  jclass cls = statics ? static_cast<jclass>(target.state()->ref) : env->GetObjectClass(target.state()->ref);
  const Callable* c = Pick(env, Lookup(env, cls, className, method, args.size(), false), args, statics != nullptr);
  if (!c) {
    Debug::LogWarning("Java: no " + std::string(statics ? "static " : "") + "method " + where + "(" + KindsOf(args) + ")");
    SetLastError("no method " + where);
    return empty;
  }
  std::vector<jvalue> a = Arguments(env, args, *c);
  // Zeroed, so a void method still hands Convert a defined value.
  jvalue v{};
  const std::string& t = c->result.name;
  jobject self = target.state()->ref;
  // JNI has a separate function for each return type, and it must match what the method declares,
  // not what the caller wants. Convert bridges the two afterwards.
  if (statics) {
    if (t == "void") env->CallStaticVoidMethodA(cls, c->id, a.data());
    else if (t == "boolean") v.z = env->CallStaticBooleanMethodA(cls, c->id, a.data());
    else if (t == "int") v.i = env->CallStaticIntMethodA(cls, c->id, a.data());
    else if (t == "long") v.j = env->CallStaticLongMethodA(cls, c->id, a.data());
    else if (t == "float") v.f = env->CallStaticFloatMethodA(cls, c->id, a.data());
    else if (t == "double") v.d = env->CallStaticDoubleMethodA(cls, c->id, a.data());
    else if (t == "short") v.s = env->CallStaticShortMethodA(cls, c->id, a.data());
    else if (t == "byte") v.b = env->CallStaticByteMethodA(cls, c->id, a.data());
    else if (t == "char") v.c = env->CallStaticCharMethodA(cls, c->id, a.data());
    else v.l = env->CallStaticObjectMethodA(cls, c->id, a.data());
  } else {
    if (t == "void") env->CallVoidMethodA(self, c->id, a.data());
    else if (t == "boolean") v.z = env->CallBooleanMethodA(self, c->id, a.data());
    else if (t == "int") v.i = env->CallIntMethodA(self, c->id, a.data());
    else if (t == "long") v.j = env->CallLongMethodA(self, c->id, a.data());
    else if (t == "float") v.f = env->CallFloatMethodA(self, c->id, a.data());
    else if (t == "double") v.d = env->CallDoubleMethodA(self, c->id, a.data());
    else if (t == "short") v.s = env->CallShortMethodA(self, c->id, a.data());
    else if (t == "byte") v.b = env->CallByteMethodA(self, c->id, a.data());
    else if (t == "char") v.c = env->CallCharMethodA(self, c->id, a.data());
    else v.l = env->CallObjectMethodA(self, c->id, a.data());
  }
  // Checked before Convert, because v means nothing after a throw and Convert makes JNI calls of
  // its own.
  if (Caught(env, where)) return empty;
  return Convert(env, t, v, want, where);
}

// Follows the same path as Invoke, with the field id and type cached under "class.field". The
// value itself is read from Java each time, so changes are seen.
Result GetStaticField(const Class& cls, const std::string& field, Kind want) {
  Result empty = EmptyResult(want);
  JNIEnv* env = Env();
  const std::string where = cls.Name() + "." + field;
  if (!env || cls.IsNull()) {
    SetLastError(env ? "no class " + cls.Name() : "no Java VM");
    if (env) Debug::LogWarning("Java: cannot read " + where + ": no such class");
    return empty;
  }
  CountCall();
  LocalFrame frame(env);
  auto jc = static_cast<jclass>(cls.AsObject().state()->ref);
  FieldInfo info;
  {
    std::lock_guard lock(g_cacheMutex);
    auto& cache = FieldCache();
    auto it = cache.find(where);
    if (it == cache.end()) {
      ++g_lookups;
      jstring name = ToJava(env, field);
      jobject f = env->CallObjectMethod(jc, R(env).getField, name);
      // getField throws when there is no such public field. Leaving here stores nothing in the
      // cache, and the lock guard and the frame clean up.
      if (Caught(env, where)) return empty;
      FieldInfo fi;
      auto type = static_cast<jclass>(env->CallObjectMethod(f, R(env).fieldType));
      fi.type = Describe(env, type);
      fi.id = (env->CallIntMethod(f, R(env).fieldModifiers) & kStatic) ? env->FromReflectedField(f) : nullptr;
      it = cache.emplace(where, std::move(fi)).first;
    }
    // Copied so that the read below runs without the lock.
    info = it->second;
  }
  if (!info.id) {
    Debug::LogWarning("Java: " + where + " is not a static field");
    SetLastError(where + " is not static");
    return empty;
  }
  jvalue v{};
  const std::string& t = info.type.name;
  if (t == "boolean") v.z = env->GetStaticBooleanField(jc, info.id);
  else if (t == "int") v.i = env->GetStaticIntField(jc, info.id);
  else if (t == "long") v.j = env->GetStaticLongField(jc, info.id);
  else if (t == "float") v.f = env->GetStaticFloatField(jc, info.id);
  else if (t == "double") v.d = env->GetStaticDoubleField(jc, info.id);
  else if (t == "short") v.s = env->GetStaticShortField(jc, info.id);
  else if (t == "byte") v.b = env->GetStaticByteField(jc, info.id);
  else if (t == "char") v.c = env->GetStaticCharField(jc, info.id);
  else v.l = env->GetStaticObjectField(jc, info.id);
  if (Caught(env, where)) return empty;
  return Convert(env, t, v, want, where);
}

// Like Invoke, but looks for constructors and returns a null Object on failure, with the reason in
// the last error.
Object Construct(const Class& cls, std::vector<Value> args) {
  JNIEnv* env = Env();
  const std::string where = "new " + cls.Name();
  if (!env || cls.IsNull()) {
    SetLastError(env ? "no class " + cls.Name() : "no Java VM");
    if (env) Debug::LogWarning("Java: cannot create " + cls.Name() + ": no such class");
    return Object();
  }
  CountCall();
  LocalFrame frame(env);
  auto jc = static_cast<jclass>(cls.AsObject().state()->ref);
  const Callable* c = Pick(env, Lookup(env, jc, cls.Name(), "<init>", args.size(), true), args, false);
  if (!c) {
    Debug::LogWarning("Java: no constructor " + cls.Name() + "(" + KindsOf(args) + ")");
    SetLastError("no constructor " + cls.Name());
    return Object();
  }
  std::vector<jvalue> a = Arguments(env, args, *c);
  jobject o = env->NewObjectA(jc, c->id, a.data());
  if (Caught(env, where)) return Object();
  // o belongs to the frame that is about to be popped. Adopt uses up a second local reference and
  // keeps the object through a global one.
  return Adopt(env, env->NewLocalRef(o));
}

}  // namespace detail

// Accepts dotted names and turns them into the slashed form FindClass wants: "java.lang.String"
// becomes "java/lang/String". Only dots change, so a nested class must be written with its "$". On
// failure the returned Class is null but keeps its name and error text.
Class Class::Find(const std::string& name) {
  JNIEnv* env = detail::Env();
  if (!env) {
    detail::SetLastError("no Java VM");
    return Class();
  }
  {
    // Held just for the look-up, so loading the class happens outside the lock.
    std::lock_guard lock(g_cacheMutex);
    auto& cache = ClassCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
  }
  std::string slashed = name;
  for (char& ch : slashed)
    if (ch == '.') ch = '/';
  jclass local = env->FindClass(slashed.c_str());
  if (env->ExceptionCheck()) {
    // A class that is not there is an answer, not a fault: the caller decides what to log.
    jthrowable t = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "class not found: " + name;
    if (t) {
      auto s = static_cast<jstring>(env->CallObjectMethod(t, R(env).toString));
      if (env->ExceptionCheck()) env->ExceptionClear();
      else if (s) text = detail::ToUtf8(env, s);
      // There is no LocalFrame in this function, so each local reference is released by hand; on
      // success Adopt does it.
      env->DeleteLocalRef(s);
      env->DeleteLocalRef(t);
    }
    detail::SetLastError(text);
    return Class(name, Object(), text);
  }
  Class c(name, detail::Adopt(env, local));
  std::lock_guard lock(g_cacheMutex);
  // Another thread may have stored the same class in the meantime. emplace then keeps the earlier
  // entry, and both callers get that one.
  return ClassCache().emplace(name, c).first->second;
}

std::string Object::ToString() const {
  if (IsNull()) return {};
  return Call<std::string>("toString");
}

// Asks Java once and keeps the answer in the shared state, under that state's own mutex. The
// reference returned is good for as long as the state lives; a null object gives a shared empty
// string.
const std::string& Object::ClassName() const {
  static const std::string none;
  if (IsNull()) return none;
  std::lock_guard lock(s_->classMutex);
  if (!s_->classKnown) {
    // Without an env, classKnown stays false and a later call tries again.
    if (JNIEnv* env = detail::Env()) {
      s_->className = ClassNameOf(env, s_->ref);
      s_->classKnown = true;
    }
  }
  return s_->className;
}

// False for a null object, for a class that cannot be found and when there is no VM. Looking the
// class up may set the last error.
bool Object::IsInstanceOf(const std::string& className) const {
  JNIEnv* env = detail::Env();
  Class c = Class::Find(className);
  return env && !IsNull() && c && env->IsInstanceOf(s_->ref, static_cast<jclass>(c.AsObject().state()->ref));
}

// Compares identity, not equals(). The references themselves cannot be compared, because each
// Adopt makes a new global one even for the same Java object. Two nulls count as the same.
bool Object::SameAs(const Object& other) const {
  if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
  JNIEnv* env = detail::Env();
  return env && env->IsSameObject(s_->ref, other.s_->ref);
}

// Three separate loads, so the figures may be slightly out of step while other threads are
// calling.
Stats GetStats() { return {g_calls.load(), g_exceptions.load(), g_lookups.load()}; }

}  // namespace engine::java
