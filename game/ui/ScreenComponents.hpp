#pragma once
// Makes the screens' own component types (and the UI toolkit's) known to prefab and scene files.
void RegisterScreenComponents();
