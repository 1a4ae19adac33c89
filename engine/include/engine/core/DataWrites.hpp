#pragma once
// Every write to the data folder goes through here, so a folder that stops taking writes (read
// only, full, gone) costs one warning per kind of failure and one note to the player instead of a
// warning a frame. A failed file keeps its newest contents in memory and is tried again after 1,
// 2, 4 ... up to 60 seconds (real time), so saves resume by themselves when the disk does.
#include <functional>
#include <string>

namespace engine {

class DataWrites {
 public:
  // Writes `contents` to `path` atomically (a file already holding them is left as it is), or,
  // while that file is backing off after a failure, only keeps them to be written later. Answers
  // whether the file now holds `contents`.
  static bool Write(const std::string& path, const std::string& contents);
  // Whether a write of `path` would be tried now; writers that build their text at some cost ask
  // first.
  static bool Due(const std::string& path);
  // Writes what is waiting and due; called once a frame.
  static void RetryDue();
  // Makes every waiting file due at once (quitting, going to the background): call before the
  // last saves and RetryDue.
  static void EndBackOff();
  // Whether the last attempt at `path` failed (it is backing off).
  static bool Failing(const std::string& path);
  // Files with contents that did not reach the disk yet.
  static int Unsaved();

  // Turns every write into a silent no-op that answers false (a data folder in use by another
  // running game, a broken install); `reason` is logged once.
  static void Disable(const std::string& reason);
  static bool Enabled();

  // Told once per process, at the first failure, with a short text for the player.
  static void SetNotice(std::function<void(const std::string&)> notice);
  // Forgets everything (tests, a new session).
  static void Reset();
};

// "/home/name/.local/x" -> "~/.local/x": data paths in the log do not carry the user's name.
std::string HomeRelative(const std::string& path);

}  // namespace engine
