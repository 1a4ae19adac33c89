#pragma once
// Where things sit inside the generated track pieces, by child index. The generator
// (tools/trackgen) lays the pieces out in this order and checks it; the game reaches into a piece
// only through these names. Plain constants: the generator includes this without the game.
namespace PieceAnatomy {

// Every piece: the anchor the next piece is placed on (its position and forward).
inline constexpr int exitPoint = 0;

// Curve pieces.
inline constexpr int curveBody = 1;            // pulses in fever mode; holds the two anchors below
inline constexpr int curveNewBestMarker = 2;   // trigger and sprite, off until the generator shows them
inline constexpr int curveHeartSlots = 3;      // "HeartPoint": one child per heart slot
inline constexpr int curveTurnPoint = 4;       // "TurnPoint": the pivot the car circles
inline constexpr int curveComboGate1 = 5;      // "ComboPoin1"
inline constexpr int curveComboGate2 = 6;      // "ComboPoint2"
inline constexpr int curveSwingPoint = 7;      // "SwingPoint": the exit; forward is the road after it
inline constexpr int curveScorePoint = 8;      // "ScorePoint"

// Children of a curve's body.
inline constexpr int bodyNumPoint = 0;          // where the number sign hangs
inline constexpr int bodyComboExplodePoint = 1; // where the combo burst plays

// Number-sign digits: the glyph's centre, and where the next digit begins.
inline constexpr int digitCentre = 0;
inline constexpr int digitNext = 1;

}  // namespace PieceAnatomy
