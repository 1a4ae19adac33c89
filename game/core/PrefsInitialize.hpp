#pragma once
// Start-up state of the preferences and the car paint colours. GameManager runs this at creation;
// it is safe to run again (stored values are never overwritten).

// Stores the default of every key that has none yet, in table order.
void WriteMissingPrefsDefaults();
// Appends the four car paint colours to Global's CarColorList.
void AddCarColors();
// Both of the above.
void PrefsInitialize();
