#include "engine/core/PlayerPrefs.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Files.hpp"
#include "engine/core/Debug.hpp"

namespace engine {
namespace {

struct PrefsState {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  std::string path;
  bool dirty = false;
};

PrefsState& S() {
  static PrefsState s;
  return s;
}

void Touch() { S().dirty = true; }

}  // namespace

void PlayerPrefs::Open(const std::string& filePath) {
  PrefsState& s = S();
  s.path = filePath;
  s.values = nlohmann::ordered_json::object();
  s.dirty = false;
  std::string text;
  if (!ReadWholeFile(filePath, text)) return;  // first start: no file yet
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    std::string aside = SetFileAside(filePath);
    Debug::LogWarning("preferences file " + filePath + " is unreadable; kept as " + aside +
                      " and starting from defaults");
    return;
  }
  s.values = std::move(parsed);
}

void PlayerPrefs::Close() {
  PrefsState& s = S();
  s.values = nlohmann::ordered_json::object();
  s.path.clear();
  s.dirty = false;
}

bool PlayerPrefs::Dirty() { return S().dirty; }
const std::string& PlayerPrefs::FilePath() { return S().path; }

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.contains(key); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  S().values[key] = value;
  Touch();
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  S().values[key] = static_cast<double>(value);
  Touch();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  S().values[key] = value;
  Touch();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  if (S().values.erase(key) > 0) Touch();
}

void PlayerPrefs::DeleteAll() {
  S().values = nlohmann::ordered_json::object();
  Touch();
}

bool PlayerPrefs::Save() {
  PrefsState& s = S();
  if (!s.dirty || s.path.empty()) return true;
  if (!WriteFileAtomically(s.path, s.values.dump(1))) {
    Debug::LogWarning("could not write preferences to " + s.path + "; will retry at the next frame");
    return false;
  }
  s.dirty = false;
  return true;
}

}  // namespace engine
