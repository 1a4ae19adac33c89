/*
 * Reaches the phone through Java calls by name, starting from the activity that currentActivity
 * reads afresh. An empty activity ends an operation quietly, which is also what happens without a
 * running JVM. Sharing a screenshot takes two steps: the capture writes tmp.png, and its callback,
 * on success, passes the path to ShareImage, which builds a send intent on the UI thread.
 */
#include "sdk/AndroidUtil.hpp"

#include "engine/core/Debug.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "sdk/AndroidConst.hpp"
#include "sdk/Screenshot.hpp"

using engine::Debug;
namespace jv = engine::java;

jv::Object AndroidUtil::currentActivity() {
  // An empty object stands for "no activity", whether the JVM or the player class is absent;
  // callers test for it before use.
  if (!jv::VmRunning()) return {};
  jv::Class player = jv::Class::Find(AndroidConst::package_player);
  return player ? player.GetStatic<jv::Object>("currentActivity") : jv::Object();
}

bool AndroidUtil::OpenUrl(const std::string& lnk) {
  Debug::Log("going to open lnk:" + lnk);
  // Only web addresses leave the game: an intent: or javascript: link could start anything.
  if (!engine::IsWebAddress(lnk)) {
    Debug::LogWarning("refused to open \"" + lnk + "\": only http and https addresses are opened");
    return false;
  }
  jv::Object activity = currentActivity();
  if (!activity) return false;
  jv::Object intent = jv::Class::Find("android.content.Intent").New("android.intent.action.VIEW");
  // setData and addCategory change the intent in place and return the same object, so their
  // results can be dropped.
  intent.Call<jv::Object>("setData", jv::Class::Find("android.net.Uri").CallStatic<jv::Object>("parse", lnk));
  intent.Call<jv::Object>("addCategory", "android.intent.category.BROWSABLE");
  if (!intent) return false;
  activity.Call("startActivity", intent);
  // True tells only that the intent was handed over, not that a page was opened.
  return true;
}

void AndroidUtil::runOnUIThread(runCallback cb) {
  jv::Object activity = currentActivity();
  if (!activity) return;
  // Runs on the phone's UI thread; the Runnable lives until runOnUiThread returns.
  activity.Call("runOnUiThread", jv::NewRunnable(std::move(cb)));
}

void AndroidUtil::BackToHome() {
  runOnUIThread([] {
    // With false, Android moves the task back only if this activity is the root of its task.
    if (jv::Object a = currentActivity()) a.Call<bool>("moveTaskToBack", false);
  });
}

void AndroidUtil::TakeScreenShotAndShare(const std::string& text, const std::string& title) {
  const std::string folder = engine::Application::persistentDataPath();
  Debug::Log(folder + "/tmp.png");
  // The lambda owns copies of the strings, so it may run after this call has returned.
  CaptureScreenTo(folder + "/tmp.png", [folder, text, title](bool ok) {
    if (ok) ShareImage(folder + "/tmp.png", text, title);
  });
}

void AndroidUtil::ShareImage(const std::string& path, const std::string& text, const std::string& title) {
  runOnUIThread([path, text, title] {
    jv::Object activity = currentActivity();
    if (!activity) return;
    jv::Class intentClass = jv::Class::Find("android.content.Intent");
    jv::Object intent = intentClass.New("android.intent.action.SEND");
    intent.Call<jv::Object>("setType", "image/*");
    // A file:// address may not leave the app on current phones: share a content address from
    // the app's own file provider and let the receiver read it.
    jv::Object context = activity.Call<jv::Object>("getApplicationContext");
    // Must equal the authority declared for the provider in the app's manifest: package
    // org.example.app gives org.example.app.fileprovider.
    const std::string authority = activity.Call<std::string>("getPackageName") + ".fileprovider";
    jv::Object file = jv::Class::Find("java.io.File").New(path);
    jv::Object uri = jv::Class::Find("androidx.core.content.FileProvider")
                         .CallStatic<jv::Object>("getUriForFile", context, authority, file);
    intent.Call<jv::Object>("putExtra", intentClass.GetStatic<std::string>("EXTRA_STREAM"), uri);
    intent.Call<jv::Object>("addFlags", intentClass.GetStatic<int>("FLAG_GRANT_READ_URI_PERMISSION"));
    intent.Call<jv::Object>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), text);
    intent.Call<jv::Object>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TITLE"), title);
    activity.Call("startActivity", intentClass.CallStatic<jv::Object>("createChooser", intent, "Share"));
  });
}
