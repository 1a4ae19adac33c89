#pragma once
// What the game asks of the app it runs in: its data folder, quitting, the target frame rate,
// network reachability and a stable device identifier.
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

enum class RuntimePlatform { LinuxPlayer, Android, Headless };

// The data folder's advisory lock ("skidline.lock" in it): Held by this process, InUse by another
// running game, or Unavailable (the folder cannot hold the lock file, e.g. read-only and new).
enum class DataFolderLock { Held, InUse, Unavailable };

class Application {
 public:
  // Folder for save files and preferences; created when missing.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(const std::string& dir);
  // Takes the data folder's lock for the rest of the process (released by the system at exit,
  // a kill included), giving up any lock on an earlier folder.
  static DataFolderLock LockPersistentDataPath();

  static NetworkReachability internetReachability();
  // --offline forces "not reachable".
  static void SetOffline(bool offline);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isHeadless() { return platform() == RuntimePlatform::Headless; }

  // Asks the main loop to stop after this frame.
  static void Quit();
  static bool QuitRequested();

  // Stable for this data folder: made once and stored in it.
  static const std::string& deviceUniqueIdentifier();

  // Called when the app goes to the background or quits: flush anything unsaved.
  static void OnPause();
};

}  // namespace engine
