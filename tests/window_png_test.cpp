// The window's PNG files: pictures written and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "window/png.h"

namespace hangar::app {
namespace {

// Encodes a picture with EncodePng and decodes it with libpng itself, so the encoder is checked
// against an independent reader. A second test covers the refusal, which is an empty result plus a
// message in the error string.
TEST(WindowPng, APictureReadsBackPixelForPixelAndIsCompressed) {
  constexpr int kW = 300, kH = 250;
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  // i / 4 is the pixel index, so all four bytes of a pixel match: 40 in the left 150 columns, 200
  // in the rest.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i / 4) % kW < 150 ? 40 : 200);
  std::string error;
  const std::vector<uint8_t> png = EncodePng(kW, kH, rgba, error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_LT(png.size(), rgba.size() / 50) << "two flat halves compress well";

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, static_cast<png_uint_32>(kW));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(kH));
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "the pictures are opaque RGB";
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  // The file holds no alpha, so libpng fills in 255 whatever the source had.
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], i % 4 == 3 ? 255 : rgba[i]) << "byte " << i;
}

TEST(WindowPng, TooFewPixelsAreRefusedWithTheReason) {
  std::string error;
  const std::vector<uint8_t> few(10);
  EXPECT_TRUE(EncodePng(4, 4, few, error).empty());
  // 4 * 4 pixels at 4 bytes make 64.
  EXPECT_THAT(error, ::testing::HasSubstr("needs 64 bytes of pixels, got 10"));
}

}  // namespace
}  // namespace hangar::app
