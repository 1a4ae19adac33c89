#include "engine/ui/TextLayoutUtf8.hpp"

namespace engine {

char32_t Utf8Next(std::string_view text, size_t& pos) {
  const size_t size = text.size();
  if (pos >= size) return kReplacementCharacter;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length;
  char32_t value;
  // The allowed range of the second byte shuts out overlong forms, surrogates and values past
  // U+10FFFF at the earliest byte, as Unicode's "maximal subpart" rule wants.
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    ++pos;  // continuation byte without a lead, C0, C1 or F5..FF
    return kReplacementCharacter;
  }
  size_t next = pos + 1;
  for (int i = 1; i < length; ++i, ++next) {
    if (next >= size) {
      pos = next;  // cut short by the end
      return kReplacementCharacter;
    }
    const auto byte = static_cast<unsigned char>(text[next]);
    const unsigned char low = i == 1 ? secondLow : 0x80;
    const unsigned char high = i == 1 ? secondHigh : 0xBF;
    if (byte < low || byte > high) {
      pos = next;  // the bad byte starts the next decode
      return kReplacementCharacter;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  pos = next;
  return value;
}

std::u32string Utf8Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) out.push_back(Utf8Next(text, pos));
  return out;
}

void Utf8Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace engine
