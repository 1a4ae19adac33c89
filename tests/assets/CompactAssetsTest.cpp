// The JSON the build ships is written without whitespace and with float-valued numbers in their
// fewest digits; everything the game reads from it (as floats, integers, strings, in key order)
// must come out the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/CompactJson.hpp"
#include "engine/core/Files.hpp"

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

namespace {

// Same document as the game reads it: same kinds and key order, numbers equal once narrowed to
// float, and exactly equal where the original was not a float value to begin with.
::testing::AssertionResult ReadsTheSame(const ordered_json& a, const ordered_json& b, const std::string& at = "") {
  // The parser keeps 5.0 (float) and 5 (integer) as different kinds, so a writer that dropped the
  // ".0" fails here. Past this line both values share a kind, which is why the branches below test
  // only `a`.
  if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.type_name() << " became " << b.type_name();
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    // True when x survives the trip through float. 0.8999999761581421 does, so 0.9 is accepted
    // because it narrows to the same float; 0.1 does not, so its double must come back exactly.
    const bool exact = static_cast<double>(static_cast<float>(x)) == x;
    if (exact ? static_cast<float>(x) == static_cast<float>(y) : x == y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " became " << b.dump();
  }
  if (a.is_object() || a.is_array()) {
    // Equal sizes are what let the loops below step through `b` without checking for its end.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " entries became " << b.size();
    if (a.is_object()) {
      // ordered_json iterates in document order, so walking both in step also catches keys that
      // were merely moved.
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": key " << i.key() << " became " << j.key();
        if (auto r = ReadsTheSame(i.value(), j.value(), at + "/" + i.key()); !r) return r;
      }
    } else {
      for (size_t i = 0; i < a.size(); ++i)
        if (auto r = ReadsTheSame(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // Strings, integers, booleans and null have no tolerance: they must be equal.
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " became " << b.dump();
  return ::testing::AssertionSuccess();
}

// Each case pins the exact text and then reads it back. The text check is needed for -0.0, since
// ReadsTheSame compares with ==, which takes -0.0 and 0.0 as equal.
TEST(CompactJson, NumbersKeepTheirValueAndKind) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"0.8999999761581421", "0.9"},            // a float written as a double
      {"2.499999761581421", "2.4999998"},
      {"-4.26776647567749", "-4.2677665"},
      {"9.999999747378752e-06", "1e-05"},
      {"3.4028234663852886e+38", "3.4028235e+38"},  // the largest float
      {"0.1", "0.1"},                           // not a float value: the double stays
      {"0.6431373", "0.6431373"},
      {"1e+300", "1e+300"},
      {"5.0", "5.0"},                           // still a fraction, not an integer
      {"16777216.0", "16777216.0"},
      {"-0.0", "-0.0"},
      {"5", "5"},
      {"-12", "-12"},
      {"123456789012", "123456789012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const ordered_json in = ordered_json::parse(c.in);
    const std::string out = tools::CompactJson(in);
    EXPECT_EQ(out, c.out);
    EXPECT_TRUE(ReadsTheSame(in, ordered_json::parse(out)));
  }
}

TEST(CompactJson, ADocumentLosesOnlyItsWhitespace) {
  const std::string text = R"({
    "zeta": [1, 2.5, {"b": null, "a": true}],
    "alpha": "tab\there, quote \" backslash \\ ümlaut \u0001",
    "empty": {}, "none": [],
    "nested": {"deep": [[0.30000001192092896, -1]]}
  })";
  const ordered_json in = ordered_json::parse(text);
  const std::string out = tools::CompactJson(in);
  EXPECT_EQ(out, R"({"zeta":[1,2.5,{"b":null,"a":true}],"alpha":"tab\there, quote \" backslash \\ ümlaut \u0001",)"
                 R"("empty":{},"none":[],"nested":{"deep":[[0.3,-1]]}})");
  EXPECT_TRUE(ReadsTheSame(in, ordered_json::parse(out)));
}

TEST(AssetCopy, CopiesJsonCompactOtherFilesAsTheyAre) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("skid_assetcopy_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "src" / "Prefab" / "UI");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool runs.
  std::ofstream(dir / "src" / "Prefab" / "UI" / "Panel.prefab.json") << "{\n  \"name\": \"Panel\",\n  \"size\": [ 0.5, 2 ]\n}\n";
  // Cut off in mid-value, so it cannot be parsed: the copy must still succeed, pass the bytes
  // through and name the file on stderr.
  std::ofstream(dir / "src" / "Broken.json") << "{ \"name\": ";
  // The explicit length of 14 carries the string past its NUL byte, where a plain literal would
  // end.
  const std::string picture("\x89PNG\r\n\x1a\n\0\x01 {} ", 14);
  std::ofstream(dir / "src" / "Logo.png", std::ios::binary) << picture;
  const std::string cmd = std::string("\"") + ASSETCOPY_EXE + "\" \"" + (dir / "src").string() + "\" \"" +
                          (dir / "out").string() + "\" 2> \"" + (dir / "err.txt").string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string text;
  ASSERT_TRUE(engine::ReadWholeFile((dir / "out" / "Prefab" / "UI" / "Panel.prefab.json").string(), text));
  EXPECT_EQ(text, R"({"name":"Panel","size":[0.5,2]})");
  ASSERT_TRUE(engine::ReadWholeFile((dir / "out" / "Broken.json").string(), text));
  EXPECT_EQ(text, "{ \"name\": ");
  ASSERT_TRUE(engine::ReadWholeFile((dir / "err.txt").string(), text));
  EXPECT_NE(text.find("Broken.json"), std::string::npos) << text;
  ASSERT_TRUE(engine::ReadWholeFile((dir / "out" / "Logo.png").string(), text));
  EXPECT_EQ(text, picture);

  // A second copy of the same sources leaves the files alone (nothing downstream rebuilds).
  const auto before = fs::last_write_time(dir / "out" / "Prefab" / "UI" / "Panel.prefab.json");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Comparing contents would not show a rewrite with the same bytes; the modification time does.
  EXPECT_EQ(fs::last_write_time(dir / "out" / "Prefab" / "UI" / "Panel.prefab.json"), before);
  fs::remove_all(dir);
}

// Starts from the sources, so a source missing from the build fails, but an extra built file goes
// unnoticed. A source that does not parse throws and fails the test too.
TEST(AssetCopy, EveryBuiltJsonReadsAsItsSource) {
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(SOURCE_ASSETS_DIR)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const fs::path rel = fs::relative(e.path(), SOURCE_ASSETS_DIR);
    SCOPED_TRACE(rel.string());
    std::string source, built;
    ASSERT_TRUE(engine::ReadWholeFile(e.path().string(), source));
    ASSERT_TRUE(engine::ReadWholeFile((fs::path(BUILD_ASSETS_DIR) / rel).string(), built)) << "not copied";
    // Strictly smaller, so a source already in compact form would fail here.
    EXPECT_LT(built.size(), source.size());
    EXPECT_TRUE(ReadsTheSame(ordered_json::parse(source), ordered_json::parse(built)));
    ++files;
  }
  // Without this, a source folder holding no JSON would pass without comparing anything.
  EXPECT_GT(files, 0);
}

}  // namespace
