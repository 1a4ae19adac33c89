#pragma once
// Sprites the game draws itself at start-up rather than shipping as pictures: the combo pop-up's
// digits ("UI/ComboDigit0" … "UI/ComboDigit9", and the narrow ones "UI/ComboDigitOneLeft" and
// "UI/ComboDigitOneRight", whose one hugs the left or right edge so a one beside another digit
// leaves no wide gap). Any other name goes to the UI toolkit's sprites.
#include <memory>
#include <string>

namespace engine::ui {
struct Sprite;
}

namespace GameSprites {
std::shared_ptr<engine::ui::Sprite> Get(const std::string& name);
}
