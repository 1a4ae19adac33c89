#pragma once
// UTF-8 for texts from data files, prefs and the network: never trusted to be well formed.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at text[pos] and moves pos past it (always by at least one
// byte while pos < size). A bad sequence (stray continuation byte, overlong form, surrogate,
// value past U+10FFFF, or a sequence cut short by a bad byte or by the end) gives U+FFFD and
// consumes only its longest valid start, so the byte after it is decoded afresh. Never reads at
// or past text.size().
char32_t Utf8Next(std::string_view text, size_t& pos);

std::u32string Utf8Decode(std::string_view text);
// Appends the UTF-8 form of a code point; anything that is not a Unicode scalar value becomes U+FFFD.
void Utf8Append(std::string& out, char32_t codepoint);

}  // namespace engine
