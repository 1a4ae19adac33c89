#include "engine/core/PlayerPrefs.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/DataWrites.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"

namespace engine {
namespace {

// A flat object of short values: a few hundred keys in practice.
constexpr JsonLimits kPrefsLimits{1u << 20, 2};

struct PrefsState {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  std::string path;
  bool dirty = false;
  std::set<std::string> complainedOf;  // keys whose value was refused (read every frame)
};

PrefsState& S() {
  static PrefsState s;
  return s;
}

void Touch() { S().dirty = true; }

void Refuse(const std::string& key, const nlohmann::ordered_json& v, const char* what) {
  if (!S().complainedOf.insert(key).second) return;
  Debug::LogWarning("preferences: \"" + key + "\" holds " + v.dump() + ", not " + what + "; using the default");
}

// An integer, or a float with no fraction (1000.0, 1e3: hand edits and other writers), within
// int's range. Nothing is wrapped or truncated.
std::optional<int> AsInt(const nlohmann::ordered_json& v) {
  constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u <= static_cast<uint64_t>(hi)) return static_cast<int>(u);
  } else if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i >= lo && i <= hi) return static_cast<int>(i);
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d && d >= lo && d <= hi) return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<float> AsFloat(const nlohmann::ordered_json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace

void PlayerPrefs::Open(const std::string& filePath) {
  PrefsState& s = S();
  s.path = filePath;
  s.values = nlohmann::ordered_json::object();
  s.dirty = false;
  s.complainedOf.clear();
  std::string text;
  if (!ReadWholeFile(filePath, text)) return;  // first start: no file yet
  nlohmann::ordered_json parsed;
  std::string why;
  if (!ParseBoundedJson(text, parsed, &why, kPrefsLimits) || !parsed.is_object()) {
    if (why.empty()) why = "not an object";
    // SetFileAside has said why when it could not: the file then stays until the next save.
    const std::string aside = SetFileAside(filePath);
    Debug::LogWarning("preferences file " + filePath + " is unreadable (" + why + "); " +
                      (aside.empty() ? "it could not be kept aside and the next save replaces it"
                                     : "kept as " + aside) +
                      "; starting from defaults");
    return;
  }
  // Every value is a number or a text; anything else was not written by us and is dropped.
  for (auto it = parsed.begin(); it != parsed.end();) {
    if (it->is_number() || it->is_string()) {
      ++it;
      continue;
    }
    Debug::LogWarning("preferences: key \"" + it.key() + "\" holds neither a number nor a text; dropped");
    it = parsed.erase(it);
    s.dirty = true;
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
std::string PlayerPrefs::ToJson() { return S().values.dump(); }

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.contains(key); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end() || it->is_string()) return defaultValue;  // another getter's key
  if (auto n = AsInt(*it)) return *n;
  Refuse(key, *it, "a whole number in range");
  return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  S().values[key] = value;
  Touch();
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end() || it->is_string()) return defaultValue;
  if (auto f = AsFloat(*it)) return *f;
  Refuse(key, *it, "a number in range");
  return defaultValue;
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
  // Backing off after a failed write: the values stay dirty and are written when it is due.
  if (!DataWrites::Due(s.path) || !DataWrites::Write(s.path, s.values.dump(1))) return false;
  s.dirty = false;
  return true;
}

}  // namespace engine
