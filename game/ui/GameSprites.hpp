#pragma once
// Sprites the game draws itself rather than shipping as pictures: the combo pop-up's digits
// ("UI/ComboDigit0" … "UI/ComboDigit9", and the narrow ones "UI/ComboDigitOneLeft" and
// "UI/ComboDigitOneRight", whose one hugs the left or right edge so a one beside another digit
// leaves no wide gap). Their pixels are drawn when first uploaded. Any other name goes to the UI
// toolkit's sprites.
// GameSprites::Install() hands them to the toolkit, so an image in a prefab can name them.
#include <memory>
#include <string>

namespace engine::ui {
struct Sprite;
}

namespace GameSprites {
std::shared_ptr<engine::ui::Sprite> Get(const std::string& name);
// The game's own sprites only: nullptr for any other name.
std::shared_ptr<engine::ui::Sprite> Make(const std::string& name);
// Lets the UI toolkit hand out the game's sprites, so images in prefabs may name them.
void Install();
}
