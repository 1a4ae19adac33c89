/*
 * Checks PLAnalysis::Base64Encode on empty input, on each padding length and on bytes outside
 * ASCII.
 */
#include "sdk/PLAnalysis.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PLAnalysisTest, Base64IsTheStandardPaddedAlphabet) {
  // One byte left over gives two padding signs and two give one. The explicit length of 3 keeps
  // the zero byte in the input.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"foobar", "Zm9vYmFy"},
      {"org.skidline.game", "b3JnLnNraWRsaW5lLmdhbWU="},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PLAnalysis::Base64Encode(in), out) << in;
}

}  // namespace
