#pragma once
// Key-value preferences: one JSON file in the data folder. Changes are kept in memory and
// written through a temporary file and an atomic rename at the end of any frame that changed
// them, and on quit, so a kill at any moment leaves either the old or the new file.
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes now if anything changed since the last write. Returns false when the write failed.
  static bool Save();

  // Where the store lives; loads it (an unreadable file is set aside as "<file>.bad").
  static void Open(const std::string& filePath);
  // Forgets everything in memory and detaches from the file (tests, shutdown).
  static void Close();
  static bool Dirty();
  static const std::string& FilePath();
  // Every stored value as one JSON object (state dumps).
  static std::string ToJson();
};

}  // namespace engine
