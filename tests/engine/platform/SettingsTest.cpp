/*
 * Checks how settings are looked up, with overrides winning over Configure/settings.json and the
 * caller's default used last, and how command-line flags turn into such key and value pairs. The
 * fixture gives each test its own resource root and resets the static Settings on both sides, so
 * no value leaks between tests. The option test only parses: it looks at the pairs collected in
 * Options and never applies them to Settings.
 */
#include "engine/platform/Settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Resources.hpp"
#include "engine/platform/Options.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("skid_settings_" + std::to_string(::getpid()));
    fs::create_directories(root / "Configure");
    Resources::SetRoot(root.string());
    Settings::Reset();
  }
  void TearDown() override {
    Settings::Reset();
    fs::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next read. Tests call this after a Reset and before their first Get.
  void WriteFile(const std::string& text) { std::ofstream(root / "Configure" / "settings.json") << text; }
  fs::path root;
};

TEST_F(SettingsTest, FileValuesWithOverridesOnTop) {
  WriteFile(R"({"url": "http://a.example", "timeout": 3, "europe": false, "flag": 1})");
  EXPECT_EQ(Settings::GetString("url"), "http://a.example");
  EXPECT_EQ(Settings::GetNumber("timeout"), 3.0);
  EXPECT_FALSE(Settings::GetBool("europe", true));
  EXPECT_TRUE(Settings::GetBool("flag"));
  EXPECT_EQ(Settings::GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(Settings::GetNumber("url", 7.0), 7.0);  // a text is no number

  // Overrides arrive as text and are converted by the getter that reads them: "0.5" replaces the
  // number 3, and "1" turns a false into true.
  Settings::Override("url", "http://127.0.0.1:8080");
  Settings::Override("timeout", "0.5");
  Settings::Override("europe", "1");
  EXPECT_EQ(Settings::GetString("url"), "http://127.0.0.1:8080");
  EXPECT_EQ(Settings::GetNumber("timeout"), 0.5);
  EXPECT_TRUE(Settings::GetBool("europe"));
}

TEST_F(SettingsTest, BrokenOrMissingFileLeavesTheDefaults) {
  // An empty file, malformed JSON, and valid JSON whose top level is an array and so has no keys.
  for (const char* text : {"", "{not json", "[1, 2]"}) {
    SCOPED_TRACE(text);
    Settings::Reset();
    WriteFile(text);
    EXPECT_EQ(Settings::GetString("url", "dflt"), "dflt");
    EXPECT_EQ(Settings::GetNumber("timeout", 3.0), 3.0);
  }
  Settings::Reset();
  fs::remove(root / "Configure" / "settings.json");
  EXPECT_FALSE(Settings::GetBool("europe"));
}

TEST(SettingsOptions, SetAndEuropeFlags) {
  Options o;
  std::string error;
  // Covers both spellings, "--set K=V" and "--set=K=V". The text is split at its first equals
  // sign, so "?a=1" stays in the value. --europe and --sdk are stored as ordinary settings, and
  // the list keeps command-line order.
  ASSERT_TRUE(ParseOptions({"--set", "timeServiceUrl=http://127.0.0.1:9/x?a=1", "--europe", "--set=t=2", "--sdk", "a:b"},
                           o, error))
      << error;
  ASSERT_EQ(o.settings.size(), 4u);
  EXPECT_EQ(o.settings[3], (std::pair<std::string, std::string>{"sdkClassPath", "a:b"}));
  EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"timeServiceUrl", "http://127.0.0.1:9/x?a=1"}));
  EXPECT_EQ(o.settings[1], (std::pair<std::string, std::string>{"isEurope", "1"}));
  EXPECT_EQ(o.settings[2], (std::pair<std::string, std::string>{"t", "2"}));
  // One has no equals sign, the other an empty key.
  for (const char* bad : {"novalue", "=x"}) {
    Options b;
    EXPECT_FALSE(ParseOptions({"--set", bad}, b, error)) << bad;
    EXPECT_NE(error.find("KEY=VALUE"), std::string::npos);
  }
}

}  // namespace
