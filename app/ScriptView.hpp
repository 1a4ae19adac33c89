#pragma once
// What a play script sees of the game: objects by path, screens, the canvas's coordinates, whether
// a tap would reach an object, and the state dump.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace skid::view {

// A screen is an object whose child 0 is named "SetActive" (it holds everything visible).
bool IsScreen(const engine::GameObject* obj);

// "StartPanel/SetActive/BottomButton/StartGameButton": the first name is looked up in every
// scene (inactive objects too), the rest as a child path below it.
engine::GameObject* FindByPath(const std::string& path);
// The path a dump shows for an object: from its nearest screen, or from its root.
std::string PathOf(const engine::GameObject* obj);

// Canvas coordinates (1080 x 1920 reference units, origin top-left) to screen pixels (origin
// bottom-left, as engine::Input takes them) and back.
engine::Vector2 CanvasToScreen(engine::Vector2 canvas);
engine::Vector2 ScreenToCanvas(engine::Vector2 screen);

// Visible: active, on screen, and for a screen its child 0 is active.
bool IsVisible(const engine::GameObject* obj);

// Whether a tap at the centre of the object at `path` would reach it. Empty when it would, else
// why not ("hidden: ...", "covered by ...", "off-screen ...", "not interactable", "not found").
// `point` is the centre in screen pixels.
std::string TapBlocker(const std::string& path, engine::Vector2& point);

// The state dump: clock, screens, buttons, texts, preferences, the run values a player sees and
// the progress held in the loaded lists.
// Keys are sorted, so two dumps of the same state are the same text.
nlohmann::json BuildDump();

}  // namespace skid::view
