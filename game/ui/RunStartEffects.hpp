#pragma once
// What both run displays do at the start line: the car model's particle effects (on the effect
// holder, child 1 of the car model) and the countdown numbers.
namespace engine {
class Transform;
}

namespace runStartEffects {
// The engine's power-up: the holder's effects 1 and 2, with its sound.
void CarStartEffectShow();
// Off the line: effect 3 on, and the first two start sparks (child 0 of the holder's effect 2's
// children 0 and 1) off.
void CarRunningEffectShow();
// The holder's effects 1 to 3 off.
void StopAllEffectShow();
// A countdown number ("go" for 0) under `parent`, at local (0, 304, 0); it animates and removes
// itself.
void SpawnCountDownText(engine::Transform* parent, int num);
}  // namespace runStartEffects
