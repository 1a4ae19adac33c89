#pragma once
// The one description of every track piece, number digit and pick-up: dimensions as named
// constants and the layout of each piece's children. The writer in main.cpp turns these into
// prefab files; nothing here touches the disk.
#include <map>
#include <string>

#include "PieceJson.hpp"

namespace trackgen {

// ------------------------------------------------------------------ dimensions (world units)
// The car is 0.4 long and 0.2 wide at its 0.8 scale and cruises at 3.5 to 6 units a second.
// It circles a curve's pivot at the distance it has when the pivot comes abeam, with its nose
// 15 degrees inside the tangent, so the road must leave room for a few tenths of drift on each
// side of the centre line and the walls must be close enough that a late or early release
// touches one.
inline constexpr float kCentreRadius = 2.5f;   // centre line of every curve
inline constexpr float kRoadWidth = 1.8f;      // 0.8 of free play each side of a car on the line
inline constexpr float kStraightUnit = 1.75f;  // one straight unit
inline constexpr float kWallHeight = 0.25f;
inline constexpr float kWallThickness = 0.08f;  // walls stand outside the road edge
inline constexpr float kTriggerHeight = 0.6f;   // every trigger runs from the road up to here
inline constexpr float kStartLength = 4.0f;     // start piece
inline constexpr float kLevelUpLength = 6.0f;   // level-up piece
inline constexpr float kEndLength = 6.0f;       // a level's end piece
inline constexpr float kLeadLength = 2.0f * kCentreRadius;  // 270 curves: straight in and out

// Trigger placement along a curve's arc.
inline constexpr float kTurnPointLength = 0.6f;     // from the arc start, where the pivot is abeam
inline constexpr float kComboGateDepth = 0.3f;      // along the road
inline constexpr float kCombo1Fraction = 0.25f;     // of the arc
inline constexpr float kCombo2Fraction = 0.55f;
// The release window: from 24 degrees before the arc end to the end. The drift yaw comes in 2.6
// degree steps, so a turning car's nose is 15 to 17.6 degrees inside the tangent: at the window's
// start it is 6.4 to 9 degrees short of the road direction, at the 8 degree tolerance that still
// gives a swing, and past the road direction for the last 15 degrees.
inline constexpr float kSwingWindowDegrees = 24.0f;
// The swing point object is the revive spot. It stands past the end of its own release window by
// more than half a car (the car's box is 0.5 long), so a revived car is inside none of the
// curve's triggers and neither scores the curve nor counts its exit a second time.
inline constexpr float kReviveSpotAhead = 0.35f;  // units past the arc's end, along the exit heading
inline constexpr float kScoreWindowStartDegrees = 17.0f;
inline constexpr float kScoreWindowEndDegrees = 11.0f;
inline constexpr float kNewBestWindowDegrees = 5.0f;
inline constexpr float kEndGap = 0.02f;  // triggers stop this short of the next piece

// Straights: the exit trigger stops short of the end so the car has left it before it reaches
// the next curve's turn point.
inline constexpr float kStraightPointStart = 0.05f;
inline constexpr float kStraightPointEndGap = 0.5f;

// Level-up piece, distances from its entry. The boost runs from the level-up point to the
// slow-down point; the car then has the rest of the piece to ease back to cruising speed.
inline constexpr float kLevelUpPointAt = 0.4f;
inline constexpr float kLevelUpEffectCloseAt = 1.7f;
inline constexpr float kSpeedReduceAt = 2.2f;
inline constexpr float kLevelUpTriggerDepth = 0.3f;
inline constexpr float kEndPointAt = 1.2f;  // the finish line of a level's end piece

// Flat markings drawn on the road stand this far above it.
inline constexpr float kFlatLift = 0.012f;

// Dressing.
inline constexpr float kPillarRadius = 0.09f;
inline constexpr float kPillarHeight = 1.1f;
inline constexpr float kPillarGap = 0.25f;  // from the wall's outer face
inline constexpr float kThemeBlockSize = 0.7f;  // the theme's blocks beside the straights, square
inline constexpr float kThemeBlockGap = 0.3f;   // from the pillars' line to a block's inner face
inline constexpr float kBarrelRadius = 0.1f;
inline constexpr float kBarrelHeight = 0.22f;
inline constexpr float kSignHeight = 0.9f;  // centre of the number sign above the road
inline constexpr float kDigitHeight = 1.0f;
inline constexpr float kDigitWidth = 0.55f;
inline constexpr float kDigitSpacing = 0.12f;

// ------------------------------------------------------------------ pieces
enum class Form { None, H, D };

// Every prefab file, keyed by resource path below "Prefab/" (without ".prefab.json").
std::map<std::string, J> AllPrefabs();
// The heart model, modelled at a hundredth and scaled up by 100.
J HeartModel(const glm::vec3& at);
// The effect templates (tools/trackgen/Effects.cpp), keyed the same way.
std::map<std::string, J> AllEffects();
// Every material file, keyed by name (Materials/<name>.json).
std::map<std::string, J> AllMaterials();

}  // namespace trackgen
