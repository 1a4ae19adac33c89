#pragma once
// Phone services the game asks for. Android would answer them through the Java bridge; the
// desktop build logs vibrations, opens links with the system browser, shows toasts through the
// game's own UI and keeps a local leaderboard in the data folder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct LeaderboardEntry {
  long long score = 0;
  long long when = 0;   // seconds since 1970, when it was reported
  long long order = 0;  // 1 for the first report, counting up: the highest is the newest run
};

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  static DeviceServices& Get();
  // Replaces the implementation (tests, the Java bridge); nullptr restores the desktop one.
  static void Set(std::unique_ptr<DeviceServices> services);

  virtual void Vibrate(long long milliseconds);
  // Opens an http or https address; anything else is refused and logged. Returns whether it was
  // handed to the system.
  virtual bool OpenURL(const std::string& url);

  // A short (0, about 2 s) or long (1, about 3.5 s) notice over the game.
  virtual void Toast(const std::string& text, int length);
  static float ToastSeconds(int length) { return length == 1 ? 3.5f : 2.0f; }

  // Shares an image file already written (a screenshot) with a text and a title.
  virtual void ShareImage(const std::string& path, const std::string& text, const std::string& title);

  // Game services. Sign-in reports its outcome through `done` (on the game thread); the desktop
  // answers at once. A score reported before a successful sign-in is not kept.
  virtual void SignIn(std::function<void(bool)> done);
  virtual bool SignedIn() const { return signedIn_; }
  virtual void ShowLeaderboard(const std::string& boardId);
  virtual void ReportScore(const std::string& boardId, long long score);

  // The desktop's own stand-ins: the game draws toasts and the board screen.
  void SetToastPresenter(std::function<void(const std::string& text, float seconds)> presenter);
  void SetLeaderboardPresenter(std::function<void(const std::string& boardId)> presenter);
  // The local board, best score first (ties: the earlier report first). Read from
  // "leaderboard.json" in the data folder.
  std::vector<LeaderboardEntry> LocalBoard(const std::string& boardId) const;
  // Whether desktop sign-in succeeds (tests of the failure path set it false; so does the
  // setting "signInFails").
  bool signInSucceeds = true;

  // What was asked for (tests, the run summary).
  int vibrations = 0;
  long long lastVibration = 0;
  int toasts = 0;
  std::string lastToast;
  std::string lastShared;

 protected:
  bool signedIn_ = false;
  std::function<void(const std::string&, float)> toastPresenter_;
  std::function<void(const std::string&)> boardPresenter_;
};

// True for addresses starting with "http://" or "https://" followed by a host, with no control
// characters or spaces.
bool IsWebAddress(const std::string& url);

}  // namespace engine
