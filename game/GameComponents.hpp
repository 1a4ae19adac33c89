#pragma once
// Makes every game component type known to prefab and scene files, and applies the game's
// start-up options (the random seed).
#include <optional>

void RegisterGameComponents();
void ApplyGameOptions(std::optional<unsigned> seed);
