#pragma once
// Makes the UI component types known to prefab and scene files under their type names:
// Canvas, CanvasScaler, RectTransform, Image, Text, Button, Toggle, ToggleGroup, Slider,
// ScrollRect, Mask, Animation, ClickHandler. Safe to call more than once.
namespace engine::ui {
void RegisterUIComponents();
}
