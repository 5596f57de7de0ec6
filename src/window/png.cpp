#include "window/png.h"

#include <png.h>

#include <memory>
#include <string_view>

#include "platform/whole_file.h"

namespace hangar::app {

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba, std::string& error) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width <= 0 || height <= 0 || rgba.size() < pixels * 4) {
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
            std::to_string(pixels * 4) + " bytes of pixels, got " + std::to_string(rgba.size());
    return {};
  }
  // Buffers left unfilled until written: zeroing megabytes first costs as much as the copy.
  const auto rgb = std::make_unique_for_overwrite<uint8_t[]>(pixels * 3);
  for (size_t i = 0; i < pixels; ++i)
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  // One pass into a buffer of the largest size a PNG of this picture can have,
  // instead of a first pass that only measures it.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const auto png = std::make_unique_for_overwrite<uint8_t[]>(size);
  if (!png_image_write_to_memory(&image, png.get(), &size, 0, rgb.get(), 0, nullptr)) {
    error = std::string("libpng: ") + image.message;
    return {};
  }
  return {png.get(), png.get() + size};
}

bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba,
              std::string& error) {
  const std::vector<uint8_t> png = EncodePng(width, height, rgba, error);
  if (png.empty()) return false;
  return WriteWholeFile(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

}  // namespace hangar::app
