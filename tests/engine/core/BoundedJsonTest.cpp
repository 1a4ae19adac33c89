/*
 * Checks that ParseBoundedJson refuses text that is too large, nested too deep or malformed, and
 * that it fills an ordered JSON type without sorting its keys. One table drives the refusals, with
 * each row carrying its own limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/BoundedJson.hpp"

using namespace engine;

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BoundedJson, DepthAndSizeLimitsRefuseWithAReason) {
  struct Case {
    std::string text;
    JsonLimits limits;
    bool ok;
    const char* reason;
  };
  // Limits are given as bytes, then depth, and the depth limit is inclusive: with 4, Nested(4)
  // passes and Nested(5) fails. Objects and arrays count alike, so turning the innermost 2 into
  // [2] adds the fifth level.
  const Case cases[] = {
      {Nested(4), {1024, 4}, true, ""},
      {Nested(5), {1024, 4}, false, "nested deeper than 4"},
      {R"({"a": {"b": [1, {"c": 2}]}})", {1024, 4}, true, ""},
      {R"({"a": {"b": [1, {"c": [2]}]}})", {1024, 4}, false, "nested"},
      // Brackets inside strings, escaped quotes and backslashes are not nesting.
      {R"({"k": "[[[[[[[[[[ {{{{ \" [[[[ \\"})", {1024, 2}, true, ""},
      {R"(["\\", [[[]]]])", {1024, 3}, false, "nested"},
      // The real-world crash: a valid but absurdly deep preferences value.
      {"{\"x\": " + Nested(50000) + "}", {1u << 20, 64}, false, "nested deeper than 64"},
      {std::string(2000, ' ') + "{}", {1000, 64}, false, "larger than 1000 bytes"},
      {"{\"a\": 1", {1024, 8}, false, "not valid JSON"},
      {"", {1024, 8}, false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    // A marker value, so that a refusal which wrote to the output would show.
    nlohmann::json out = "untouched";
    std::string why;
    EXPECT_EQ(ParseBoundedJson(c.text, out, &why, c.limits), c.ok);
    if (c.ok) {
      EXPECT_FALSE(out.is_discarded());
    } else {
      EXPECT_EQ(out, "untouched");
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
  }
}

TEST(BoundedJson, OrderedJsonKeepsKeyOrder) {
  nlohmann::ordered_json out;
  ASSERT_TRUE(ParseBoundedJson(R"({"z": 1, "a": 2})", out));
  EXPECT_EQ(out.begin().key(), "z");
}

}  // namespace
