/*
 * Checks the UTF-8 decoder and encoder that text layout uses, on both well-formed and broken
 * input. A table of byte strings pins down exactly how many replacement characters each kind of
 * error gives. Two further tests step through cut-off views and every two-byte input to check that
 * decoding advances and stays in bounds. The last encodes single code points and decodes them
 * again, so it relies on the decoder the earlier tests cover.
 */
#include "engine/ui/TextLayoutUtf8.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr char32_t R = kReplacementCharacter;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase; failures then show the case name instead of a raw dump of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTable, DecodesOrReplaces) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(Utf8Decode(c.bytes), c.expected);
}

// A literal converted to std::string stops at its first NUL, so EmbeddedNul passes its length, 3.
// Literals are split before "A" and "a" because a hex escape would otherwise swallow those letters
// as digits. The case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTable,
    ::testing::Values(
        DecodeCase{"Ascii", "Go 9999+", U"Go 9999+"},
        DecodeCase{"TwoByte", "\xC3\x97\xC3\xA9", U"\u00D7\u00E9"},
        DecodeCase{"ThreeByte", "\xE2\x80\xA6\xE2\x98\x85", U"\u2026\u2605"},
        DecodeCase{"Chinese", "\xE9\x94\x99\xE8\xAF\xAF\xEF\xBC\x81\xEF\xBC\x81\xEF\xBC\x81",
                   U"\u9519\u8BEF\uFF01\uFF01\uFF01"},
        DecodeCase{"FourByte", "\xF0\x9F\x8F\x81", U"\U0001F3C1"},
        DecodeCase{"Limits", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                   U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
        DecodeCase{"EmbeddedNul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        // Cut short: the partial sequence is one replacement, the next byte decodes afresh.
        DecodeCase{"TruncatedAtEnd2", "ab\xC3", U"ab\uFFFD"},
        DecodeCase{"TruncatedAtEnd3", "\xE2\x80", {R}},
        DecodeCase{"TruncatedAtEnd4", "\xF0\x9F\x8F", {R}},
        DecodeCase{"TruncatedByAscii", "\xE2\x80" "A", U"\uFFFDA"},
        DecodeCase{"TruncatedByLead", "\xE2\xC3\xA9", U"\uFFFD\u00E9"},
        // Overlong forms, surrogates and values past U+10FFFF fail at the first byte that shows it.
        DecodeCase{"OverlongTwo", "\xC0\xAF", {R, R}},
        DecodeCase{"OverlongThree", "\xE0\x80\xAF", {R, R, R}},
        DecodeCase{"OverlongFour", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
        DecodeCase{"PastMax", "\xF4\x90\x80\x80", {R, R, R, R}},
        DecodeCase{"InvalidLeads", "\xF5\xFE\xFF\xC1", {R, R, R, R}},
        DecodeCase{"StrayContinuations", "\x80" "a\xBF\xBF", U"\uFFFDa\uFFFD\uFFFD"},
        DecodeCase{"Empty", "", U""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8Decode, NeverReadsPastTheView) {
  // The bytes after the view would complete the sequence; the decoder must not look at them.
  const char buffer[] = "\xE2\x82\xAC\xE2\x82\xAC";
  for (size_t size = 1; size < 6; ++size) {
    std::string_view view(buffer, size);
    size_t pos = 0;
    std::u32string out;
    while (pos < view.size()) {
      const size_t before = pos;
      out.push_back(Utf8Next(view, pos));
      // Fatal on purpose: if pos stood still, the loop would never end.
      ASSERT_GT(pos, before);
      ASSERT_LE(pos, view.size());
    }
    // Sizes 1 and 2 hold only a partial sequence, giving one replacement; at 4 and 5 the whole
    // first character is followed by one replacement for the cut second.
    const std::u32string expected = size < 3 ? std::u32string{R} : size == 3 ? U"\u20AC" : U"\u20AC\uFFFD";
    EXPECT_EQ(out, expected) << "view of " << size << " bytes";
  }
  size_t pos = 0;
  EXPECT_EQ(Utf8Next(std::string_view(), pos), R);
  EXPECT_EQ(pos, 0u);
}

TEST(Utf8Decode, EveryTwoByteInputDecodesWithinBounds) {
  // Whatever the bytes, decoding makes progress and yields only scalar values.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char bytes[2] = {static_cast<char>(a), static_cast<char>(b)};
      const std::u32string out = Utf8Decode(std::string_view(bytes, 2));
      ASSERT_GE(out.size(), 1u);
      ASSERT_LE(out.size(), 2u);
      for (char32_t c : out) ASSERT_TRUE(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
    }
  }
}

TEST(Utf8Append, RoundTripsScalarValuesAndReplacesTheRest) {
  // Pairs such as 7F/80 and 7FF/800 straddle a change in encoded length; D7FF and E000 border the
  // surrogate gap.
  for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFD', U'\U00010000',
                     U'\U0010FFFF'}) {
    std::string encoded;
    Utf8Append(encoded, c);
    EXPECT_EQ(Utf8Decode(encoded), std::u32string(1, c)) << std::hex << static_cast<uint32_t>(c);
  }
  for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string encoded;
    Utf8Append(encoded, bad);
    // Compares bytes, since a lone stray byte would also decode to U+FFFD.
    EXPECT_EQ(encoded, "\xEF\xBF\xBD");
  }
}

}  // namespace
}  // namespace engine
