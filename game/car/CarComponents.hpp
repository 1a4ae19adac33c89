#pragma once
// Makes the car run's components (and the screens and effects it drives) known to prefab and
// scene files.
void RegisterCarComponents();
