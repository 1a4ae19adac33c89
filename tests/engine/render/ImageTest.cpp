// Pictures from outside decode whatever legal layout their PNG chunks take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.hpp"
#include "engine/render/Image.hpp"

using namespace engine;

namespace {

// An image-data chunk with nothing in it: length 0, "IDAT", the CRC of "IDAT".
const std::string kEmptyData("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);

TEST(ImageDecode, EmptyImageDataChunksAnywhereDecodeToTheSamePicture) {
  Image picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Set(x, y, {static_cast<uint8_t>(80 * x), static_cast<uint8_t>(120 * y), 7, 255});
  const auto path = std::filesystem::temp_directory_path() / ("skid_image_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(picture.SavePng(path.string()));
  std::string png;
  ASSERT_TRUE(ReadWholeFile(path.string(), png));
  std::filesystem::remove(path);
  const size_t afterHeader = 8 + 25;    // the signature and the header chunk
  const size_t beforeEnd = png.size() - 12;  // the end chunk
  ASSERT_EQ(png.substr(beforeEnd + 4, 4), "IEND");

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"as written", png},
      {"an empty data chunk first", png.substr(0, afterHeader) + kEmptyData + png.substr(afterHeader)},
      {"empty data chunks first and last",
       png.substr(0, afterHeader) + kEmptyData + kEmptyData + png.substr(afterHeader, beforeEnd - afterHeader) +
           kEmptyData + png.substr(beforeEnd)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image out;
    std::string why;
    ASSERT_TRUE(Image::Decode(c.bytes, out, 16, &why)) << why;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.pixels, picture.pixels);
  }
}

}  // namespace
