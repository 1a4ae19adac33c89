/*
 * Carries out device requests by calling Java classes, directly or through AndroidUtil. Toasts,
 * sign-in and the leaderboard need the running activity and show nothing without one. A successful
 * SignIn sets signedIn_, which ReportScore requires.
 */
#include "sdk/AndroidDeviceServices.hpp"

#include <memory>

#include "engine/core/Debug.hpp"
#include "sdk/AndroidConst.hpp"
#include "sdk/AndroidUtil.hpp"

using engine::Debug;
namespace jv = engine::java;

// The count and the last text are recorded before the activity is looked up, so they include
// toasts that could not be shown.
void AndroidDeviceServices::Toast(const std::string& text, int length) {
  ++toasts;
  lastToast = text;
  jv::Object activity = AndroidUtil::currentActivity();
  if (!activity) return;
  jv::Object toast = jv::Class::Find("android.widget.Toast")
                         .CallStatic<jv::Object>("makeText", activity.Call<jv::Object>("getApplicationContext"), text, length);
  if (toast) toast.Call("show");
}

bool AndroidDeviceServices::OpenURL(const std::string& url) { return AndroidUtil::OpenUrl(url); }

void AndroidDeviceServices::ShareImage(const std::string& path, const std::string& text, const std::string& title) {
  lastShared = path;
  AndroidUtil::ShareImage(path, text, title);
}

// Without an activity or client class, done gets false at once, inside this call; otherwise it
// runs later on the main thread.
void AndroidDeviceServices::SignIn(std::function<void(bool)> done) {
  jv::Object activity = AndroidUtil::currentActivity();
  jv::Class client = jv::Class::Find(AndroidConst::package_gameServices);
  if (!activity || !client) {
    if (done) done(false);
    return;
  }
  // The client answers on a thread of its own; the answer reaches the game in the next frame.
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  auto answer = [this, alive, done, answered](bool ok) {
    jv::PostToMainThread([this, alive, done, answered, ok] {
      auto still = alive.lock();
      // Tested before any member is touched, because this may be gone by now. The shared answered
      // flag lets only the first of the two Runnables count.
      if (!still || !*still || *answered) return;
      *answered = true;
      // Once true it stays true: a later failed attempt does not sign the player out here.
      signedIn_ = signedIn_ || ok;
      pendingSignIn_.clear();
      if (done) done(ok);
    });
  };
  pendingSignIn_ = {jv::NewRunnable([answer] { answer(true); }), jv::NewRunnable([answer] { answer(false); })};
  client.CallStatic("signIn", activity, pendingSignIn_[0], pendingSignIn_[1]);
}

void AndroidDeviceServices::ShowLeaderboard(const std::string& boardId) {
  jv::Object activity = AndroidUtil::currentActivity();
  if (!activity) return;
  jv::Class::Find(AndroidConst::package_gameServices).CallStatic("showLeaderboard", activity, boardId);
}

// A score reported before a successful sign-in is dropped, not kept for later.
void AndroidDeviceServices::ReportScore(const std::string& boardId, long long score) {
  if (!signedIn_) return;
  jv::Class::Find(AndroidConst::package_gameServices).CallStatic("submitScore", boardId, score);
}
