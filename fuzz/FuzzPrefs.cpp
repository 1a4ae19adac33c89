// The preferences: open a fuzzed file, read and change keys, save, open again: every key that
// was there (and every key set) must come back with its value.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCommon.hpp"
#include "engine/core/PlayerPrefs.hpp"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string file = (fuzz::ScratchDir("prefs") / "prefs.json").string();
  // The scratch folder lasts for the whole process, so a file set aside for an earlier input would
  // mislead the checks on this one. `rfind` at position 0 is a prefix test, which also takes names
  // with something after ".bad".
  auto removeSetAside = [&] {
    for (const auto& e : std::filesystem::directory_iterator(fuzz::ScratchDir("prefs")))
      if (e.path().filename().string().rfind("prefs.json.bad", 0) == 0) std::filesystem::remove(e.path());
  };
  removeSetAside();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  PlayerPrefs::Open(file);

  // What the store holds after opening, as each getter sees it.
  std::map<std::string, std::pair<int, std::string>> seen;
  // The file is parsed a second time here to learn which keys to ask for. Bad text gives a
  // discarded value, not an exception, and is_object() is then false.
  std::ifstream in(file);
  nlohmann::ordered_json before = nlohmann::ordered_json::parse(in, nullptr, false);
  if (before.is_object() && !std::filesystem::exists(file + ".bad")) {
    // Both getters are asked for every key, with the same fallbacks as after the reload, so a
    // getter that falls back must do so both times.
    for (auto it = before.begin(); it != before.end(); ++it)
      if (PlayerPrefs::HasKey(it.key()))
        seen[it.key()] = {PlayerPrefs::GetInt(it.key(), -7), PlayerPrefs::GetString(it.key(), "\x01")};
  }
  PlayerPrefs::GetFloat("Music", 0.5f);
  PlayerPrefs::SetInt("diamond", PlayerPrefs::GetInt("diamond") + 1);
  PlayerPrefs::SetString("curSelectCar", "Normal_01");
  // These entries replace what the file held for the two keys; curSelectCar, now text, must read
  // as the fallback -7 when asked for an integer.
  seen["diamond"] = {PlayerPrefs::GetInt("diamond"), "\x01"};
  seen["curSelectCar"] = {-7, "Normal_01"};
  fuzz::Check(PlayerPrefs::Save(), "the preferences could not be saved");
  PlayerPrefs::Close();
  // Clears what the fuzzed input left, so the next check concerns only the file just saved.
  removeSetAside();

  PlayerPrefs::Open(file);
  fuzz::Check(!std::filesystem::exists(file + ".bad"), "our own preferences file was set aside");
  for (const auto& [key, values] : seen) {
    fuzz::Check(PlayerPrefs::HasKey(key), "key lost over a save: " + key);
    fuzz::Check(PlayerPrefs::GetInt(key, -7) == values.first, "integer changed over a save: " + key);
    fuzz::Check(PlayerPrefs::GetString(key, "\x01") == values.second, "text changed over a save: " + key);
  }
  PlayerPrefs::Close();
  return 0;
}
