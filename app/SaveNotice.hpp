#pragma once
// The small card at the top of the screen that tells the player their progress is not being
// saved (a failing disk, or a data folder another running game holds).
#include <string>

namespace skid {

// Shows `text` on the card; it goes after `seconds` of real time, or stays when `seconds` <= 0.
void ShowSaveNotice(const std::string& text, float seconds);

}  // namespace skid
