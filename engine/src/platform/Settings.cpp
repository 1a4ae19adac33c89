/*
 * Answers lookups from the overrides first, then from settings.json, then with the caller's
 * fallback. The file is read at the first lookup that no override answers, so the resource root
 * must be right by then. Reset drops both sources and lets the file be read again.
 */
#include "engine/platform/Settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {

struct SettingsState {
  bool loaded = false;
  nlohmann::json file = nlohmann::json::object();
  nlohmann::json overrides = nlohmann::json::object();
};

SettingsState& S() {
  static SettingsState s;
  return s;
}

const nlohmann::json* Find(const std::string& key) {
  SettingsState& s = S();
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return &*it;
  if (!s.loaded) {
    // Marked before the read, so a missing or broken file is tried once and not at every lookup.
    s.loaded = true;
    const std::string path = Resources::Root() + "/Configure/settings.json";
    std::string text;
    if (ReadWholeFile(path, text)) {
      nlohmann::json j;
      if (ParseBoundedJson(text, j) && j.is_object())
        s.file = std::move(j);
      else
        Debug::LogWarning("settings: " + path + " is not a JSON object; using the built-in values");
    }
  }
  if (auto it = s.file.find(key); it != s.file.end()) return &*it;
  return nullptr;
}

}  // namespace

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  // Strings are returned directly because dump would put quotes around them; a number such as 5
  // comes back as "5".
  if (v->is_string()) return v->get<std::string>();
  return v->is_null() ? fallback : v->dump();
}

double Settings::GetNumber(const std::string& key, double fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  return fallback;
}

void Settings::Override(const std::string& key, const std::string& value) {
  nlohmann::json j;
  // Text that parses as JSON keeps its type, so 1 is stored as a number and true as a boolean;
  // other text is stored as a string.
  S().overrides[key] = ParseBoundedJson(value, j) ? j : nlohmann::json(value);
}

void Settings::Reset() {
  S() = SettingsState{};
}

}  // namespace engine
