/*
 * Fills in missing integer preferences and rebuilds the paint list from scratch, so a repeated run
 * gives the same result.
 */
#include "core/PrefsInitialize.hpp"

#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/core/PlayerPrefs.hpp"

void WriteMissingPrefsDefaults() {
  for (const PrefsDefault& d : kPrefsDefaults)
    if (!engine::PlayerPrefs::HasKey(d.key)) engine::PlayerPrefs::SetInt(d.key, d.value);
}

void AddCarColors() {
  auto& colors = Global::Instance()->CarColorList;
  colors.clear();  // start-up runs again after a scene reload
  // Channels are 0 to 255 values scaled by a float division: 164 / 255.0f is about 0.643.
  colors.emplace_back(164 / 255.0f, 76 / 255.0f, 0.0f);
  colors.emplace_back(44 / 255.0f, 0.0f, 94 / 255.0f);
  colors.emplace_back(0.0f, 91 / 255.0f, 94 / 255.0f);
  colors.emplace_back(183 / 255.0f, 5 / 255.0f, 0.0f);
}

void PrefsInitialize() {
  WriteMissingPrefsDefaults();
  AddCarColors();
}
