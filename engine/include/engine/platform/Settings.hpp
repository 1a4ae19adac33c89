#pragma once
// Values the game is configured with that are not game data: service endpoints, timeouts,
// desktop stand-ins for what a phone's SDK would report. They live in
// "Configure/settings.json" below the assets folder; `--set KEY=VALUE` (or a test) overrides one.
// A missing or unreadable file leaves every value at the default its reader gives.
#include <string>

namespace engine {

class Settings {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static double GetNumber(const std::string& key, double fallback = 0.0);
  static bool GetBool(const std::string& key, bool fallback = false);
  // The value is read as JSON when it is JSON ("1", "true", "2.5"), as text otherwise.
  static void Override(const std::string& key, const std::string& value);
  // Forgets the overrides and the file read so far (read again from the assets folder on next use).
  static void Reset();
};

}  // namespace engine
