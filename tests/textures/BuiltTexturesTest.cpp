// The build draws every generated texture into the assets, in as few channels as each needs;
// the game reads those files, and the build refuses assets that name a texture nobody makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Debug.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/RenderLog.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An SKID_ASSETS that is set but empty counts as unset, so the compiled-in folder is used then
// too.
std::string AssetsDir() {
  const char* dir = std::getenv("SKID_ASSETS");
  return dir && *dir ? dir : BUILD_ASSETS_DIR;
}

TEST(BuiltTextures, EveryFileIsExactlyTheDrawnLook) {
  for (const std::string& name : ProceduralTextureNames()) {
    SCOPED_TRACE(name);
    Image drawn, read;
    ASSERT_TRUE(GenerateTexture(name, drawn));
    // Loading and size come first as ASSERTs, so the pixel comparison runs only on two images of
    // the same shape.
    ASSERT_TRUE(Image::LoadPng(GeneratedTexturePath(AssetsDir(), name), read)) << "not built";
    ASSERT_EQ(read.width, drawn.width);
    ASSERT_EQ(read.height, drawn.height);
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print whole pixel arrays.
    EXPECT_TRUE(read.pixels == drawn.pixels);
  }
}

TEST(BuiltTextures, AMissingOrWrongSizedFileIsReportedAndDrawn) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("skid_textures_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Textures" / "UI");
  // This 8x8 file is the wrong-sized case. Road_2 is never written, so the loop below covers a
  // missing file and a wrong one.
  Image small(8, 8, {255, 0, 0, 255});
  ASSERT_TRUE(small.SavePngCompact(GeneratedTexturePath(dir.string(), "UI/Star")));
  std::vector<std::string> warnings;
  SetRenderLogSink([&](std::string_view w) { warnings.emplace_back(w); });
  for (const char* name : {"Road_2", "UI/Star"}) {
    SCOPED_TRACE(name);
    warnings.clear();
    Image got, drawn;
    ASSERT_TRUE(LoadGeneratedTexture(dir.string(), name, got));
    ASSERT_TRUE(GenerateTexture(name, drawn));
    EXPECT_TRUE(got.pixels == drawn.pixels);
    // Exactly one warning per load, and it must hold the full path, so a reader can tell which
    // file was replaced by drawing.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(GeneratedTexturePath(dir.string(), name)), std::string::npos) << warnings[0];
  }
  warnings.clear();
  Image none;
  // A name the generator does not know is a plain false without a warning, unlike a known name
  // whose file is bad.
  EXPECT_FALSE(LoadGeneratedTexture(dir.string(), "NoSuchLook", none));
  EXPECT_TRUE(warnings.empty());
  // The sink refers to the local vector, so it is detached before that goes out of scope.
  SetRenderLogSink(nullptr);
  fs::remove_all(dir);
}

TEST(BuiltTextures, TheCheckRefusesNamesNobodyMakes) {
  const fs::path dir = fs::temp_directory_path() / ("skid_texcheck_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Textures" / "UI");
  fs::create_directories(dir / "Materials");
  fs::create_directories(dir / "Prefab");
  Image pixel(1, 1, {255, 255, 255, 255});
  ASSERT_TRUE(pixel.SavePngCompact((dir / "Textures" / "Road_0.png").string()));
  ASSERT_TRUE(pixel.SavePngCompact((dir / "Textures" / "UI" / "Star.png").string()));
  ASSERT_TRUE(pixel.SavePngCompact((dir / "Logo.png").string()));
  // Runs the real tool through the shell and returns its exit code with stdout and stderr
  // together. A run that did not exit normally gives -1, which no expectation below accepts.
  auto check = [&] {
    const std::string cmd = std::string("\"") + TEXGEN_EXE + "\" check \"" + dir.string() +
                            "\" --made UI/ComboDigit > \"" + (dir / "out.txt").string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, out);
  };
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the tool reads it.
  std::ofstream(dir / "Materials" / "Road.json") << R"({"mainTexture": "Textures/Road_0"})";
  // Three names that must pass: one found below Textures, one found at the root, and
  // UI/ComboDigit7, which has no file and is covered only by the --made argument.
  std::ofstream(dir / "Prefab" / "Home.json")
      << R"({"objects": [{"Image": {"sprite": "UI/Star"}}, {"Image": {"sprite": "Logo"}},
                         {"Image": {"sprite": "UI/ComboDigit7"}}]})";
  auto [fine, quiet] = check();
  EXPECT_EQ(fine, 0) << quiet;

  struct Case {
    const char* file;
    const char* json;
    const char* named;
  };
  const Case cases[] = {
      {"Materials/Laser.json", R"({"mainTexture": "Textures/Laser_9"})", "\"Textures/Laser_9\""},
      {"Prefab/Shop.json", R"({"objects": [{"Image": {"sprite": "UI/Coin"}}]})", "\"UI/Coin\""},
      {"Prefab/Deep.json", R"({"a": [[{"b": {"texture": "Textures/UI/Gone"}}]]})", "\"Textures/UI/Gone\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir / c.file) << c.json;
    auto [status, out] = check();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(c.file), std::string::npos) << out;
    EXPECT_NE(out.find(c.named), std::string::npos) << out;
    // Each case removes its file, so the next run can fail only for its own bad name.
    fs::remove(dir / c.file);
  }
  fs::remove_all(dir);
}

}  // namespace
