#pragma once
// Java class names of the phone's platform that the SDK calls take.
namespace AndroidConst {
inline constexpr const char* package_bundle = "android.os.Bundle";
// The engine's Android player class, which publishes the running activity.
inline constexpr const char* package_player = "org.skidline.player.GamePlayer";
// The engine's wrapper of the game-services client (sign-in, leaderboard, scores).
inline constexpr const char* package_gameServices = "org.skidline.player.GameServices";
}  // namespace AndroidConst
