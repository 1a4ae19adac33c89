/*
 * Checks a text's size and bracket nesting in one pass, without parsing it or judging whether it
 * is valid JSON.
 */
#include "engine/core/BoundedJson.hpp"

namespace engine {

bool JsonWithinLimits(std::string_view text, const JsonLimits& limits, std::string* why) {
  if (text.size() > limits.maxBytes) {
    if (why) *why = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      // Brackets inside a string are text and do not count.
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[1]]" passes and "[[[" fails at its third bracket.
      if (++depth > limits.maxDepth) {
        if (why) *why = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace engine
