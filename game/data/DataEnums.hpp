#pragma once
// Enumerations of the data records and their texts in the data files.
#include <optional>
#include <string>
#include <string_view>

enum class CarType { None = 0, Normal = 1, Classic = 2, Ultimate = 3, VIP = 4 };

enum class UnlockType { diamond = 0, adv = 1, share = 2, rmb = 3, dailySign = 4 };

enum class LabelType {
  scoreInSingleRound = 0,
  cumulativeScore = 1,
  consecutivePerfectTurns = 2,
  feverMode = 3,
  cumulativeDiamond = 4,
  cumulativePerfectTurns = 5,
  exactilyScore = 6,
  scoreWithoutPerfectTurns = 7,
};

enum class TimerType { Minus = 0, Add = 1 };

// The two unlock texts a level can carry.
struct UnlockTypeTags {
  static constexpr const char* diamond = "diamond";
  static constexpr const char* adv = "adv";
};

// Text <-> value. The parsers answer nothing for a text outside the table; the callers decide
// what that means (every file has its own fallback and log line).
std::optional<CarType> CarTypeFromName(std::string_view name);
// Empty for None (a car without a class is written with a null class).
std::optional<std::string> CarTypeName(CarType type);
std::optional<UnlockType> UnlockTypeFromName(std::string_view name);
std::optional<std::string> UnlockTypeName(UnlockType type);
std::optional<LabelType> LabelTypeFromName(std::string_view name);
std::optional<std::string> LabelTypeName(LabelType type);
