#pragma once
// Parsing JSON that comes from outside the program (files in the data folder, shipped data that
// may be damaged, network answers) with a size and a nesting limit. The parser itself copes with
// any depth, but everything that later walks the value recursively (serialising it again,
// destroying it, our own readers) does not, so a deeply nested but valid text would crash the
// game on every start. A text over a limit is refused like malformed JSON, with the reason.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
  size_t maxBytes = 4u << 20;
  int maxDepth = 64;  // arrays and objects inside each other; the shipped files use 15 at most
};

// Checks the size and the nesting of `text` without building anything. For valid JSON the
// nesting is exact; for a malformed text the answer does not matter, as the parse then fails.
bool JsonWithinLimits(std::string_view text, const JsonLimits& limits, std::string* why = nullptr);

// Parses `text` into `out` when it is valid JSON within the limits; otherwise leaves `out`
// untouched, writes a short reason to `why` and answers false. Works for nlohmann::json and
// nlohmann::ordered_json.
template <class Json>
bool ParseBoundedJson(std::string_view text, Json& out, std::string* why = nullptr,
                      const JsonLimits& limits = {}) {
  if (!JsonWithinLimits(text, limits, why)) return false;
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    if (why) *why = "not valid JSON";
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace engine
