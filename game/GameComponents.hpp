#pragma once
// Makes the game's component types known to prefab and scene files. Each folder registers its own
// types in its <Folder>Components.cpp (a new folder adds its function here and to
// RegisterGameComponents); calling any of them again is harmless.
#include <optional>

void RegisterCoreComponents();            // core/
void RegisterGameAudioComponents();       // audio/
void RegisterDataComponents();            // data/
void RegisterTrackComponents();           // track/
void RegisterCarComponents();             // car/
void RegisterEffectComponents();          // effects/
void RegisterPanelComponents();           // ui/ (the shared panel transitions)
void RegisterEndlessScreenComponents();   // ui/endless/
void RegisterLevelScreenComponents();     // ui/level/
void RegisterCollectionComponents();      // collection/
void RegisterSdkComponents();             // sdk/
void RegisterSigninComponents();          // signin/
void RegisterSettingsComponents();        // settings/
void RegisterAchievementComponents();     // achievements/
void RegisterPromoComponents();           // promo/

// All of the above; the engine's own types are registered by the engine's functions.
void RegisterGameComponents();

// The one set-up of types the app, the tests and the benchmarks share: the engine's component
// types, the UI's event system and the game's types. False when a name was registered twice (the
// line is logged, and the app refuses to start).
bool SetupGameComponents();
void ApplyGameOptions(std::optional<unsigned> seed);
