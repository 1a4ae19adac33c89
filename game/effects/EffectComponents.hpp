#pragma once
// Registers the presentation effects (track colours, start line, pick-up pulse) for prefabs.
void RegisterEffectComponents();
