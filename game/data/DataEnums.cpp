/*
 * Translates the data enums to and from text through one constant table per enum. Both directions
 * scan the same table, so a text that parses is also the text written back. The public functions
 * only pick the table for the two shared templates.
 */
#include "data/DataEnums.hpp"

#include <array>
#include <utility>

namespace {

// None has no row, so no text parses to it.
constexpr std::array<std::pair<CarType, std::string_view>, 4> kCarTypes{{
    {CarType::Normal, "Normal"},
    {CarType::Classic, "Classic"},
    {CarType::Ultimate, "Ultimate"},
    {CarType::VIP, "VIP"},
}};

constexpr std::array<std::pair<UnlockType, std::string_view>, 5> kUnlockTypes{{
    {UnlockType::diamond, "diamond"},
    {UnlockType::adv, "adv"},
    {UnlockType::share, "share"},
    {UnlockType::rmb, "rmb"},
    {UnlockType::dailySign, "dailySign"},
}};

// The texts must match the data letter for letter, the spelling "exactilyScore" included;
// correcting it here alone would stop that label from parsing.
constexpr std::array<std::pair<LabelType, std::string_view>, 8> kLabelTypes{{
    {LabelType::scoreInSingleRound, "scoreInSingleRound"},
    {LabelType::cumulativeScore, "cumulativeScore"},
    {LabelType::consecutivePerfectTurns, "consecutivePerfectTurns"},
    {LabelType::feverMode, "feverMode"},
    {LabelType::cumulativeDiamond, "cumulativeDiamond"},
    {LabelType::cumulativePerfectTurns, "cumulativePerfectTurns"},
    {LabelType::exactilyScore, "exactilyScore"},
    {LabelType::scoreWithoutPerfectTurns, "scoreWithoutPerfectTurns"},
}};

// The match is exact and case-sensitive: "VIP" gives CarType::VIP, "vip" gives nothing. N is
// deduced, so tables of different lengths share this code.
template <class E, size_t N>
std::optional<E> FromName(const std::array<std::pair<E, std::string_view>, N>& table,
                          std::string_view name) {
  for (const auto& [value, text] : table)
    if (text == name) return value;
  return std::nullopt;
}

// Returns an owned string copied from the table; a value without a row gives an empty optional,
// not an empty text.
template <class E, size_t N>
std::optional<std::string> ToName(const std::array<std::pair<E, std::string_view>, N>& table,
                                  E type) {
  for (const auto& [value, text] : table)
    if (value == type) return std::string(text);
  return std::nullopt;
}

}  // namespace

std::optional<CarType> CarTypeFromName(std::string_view name) { return FromName(kCarTypes, name); }
std::optional<std::string> CarTypeName(CarType type) { return ToName(kCarTypes, type); }
std::optional<UnlockType> UnlockTypeFromName(std::string_view name) {
  return FromName(kUnlockTypes, name);
}
std::optional<std::string> UnlockTypeName(UnlockType type) { return ToName(kUnlockTypes, type); }
std::optional<LabelType> LabelTypeFromName(std::string_view name) {
  return FromName(kLabelTypes, name);
}
std::optional<std::string> LabelTypeName(LabelType type) { return ToName(kLabelTypes, type); }
