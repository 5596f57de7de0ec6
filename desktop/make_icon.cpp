// make_icon: draws the game's icon, a scene in the content format (a square
// view of it), through the window's own drawing on SDL's software renderer,
// and writes it at each size asked as <folder>/<N>x<N>/apps/little-hangar.png,
// the layout of an icon theme. Each size is drawn four times as large and
// averaged down, so that its edges are smooth.
//
//   make_icon desktop/0-icon.json build/icons 16 32 48 ...
#include <SDL.h>
#include <png.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "frontend/frame_drawing.h"
#include "platform/content.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "window/sdl_backend.h"
#include "window/text.h"

namespace {

namespace fs = std::filesystem;
using namespace hangar;

constexpr int kOversampling = 4;
constexpr int kLargestSize = 1024;

// The scene drawn into a square of `side` pixels, as RGBA rows (clear where nothing is drawn).
bool Draw(World& world, int side, std::vector<uint8_t>& rgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  bool drawn = false;
  if (renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    world.screen().width = side;
    world.screen().height = side;
    {
      app::TextCache text(renderer);
      app::SdlBackend backend(renderer, text);
      app::FrameDrawing frame(backend);
      frame.Draw(world, 1);
    }
    rgba.resize(static_cast<size_t>(side) * side * 4);
    drawn = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), side * 4) == 0;
    SDL_DestroyRenderer(renderer);
  }
  if (surface) SDL_FreeSurface(surface);
  if (!drawn) std::cerr << "make_icon: cannot draw: " << SDL_GetError() << '\n';
  return drawn;
}

// Each block of factor x factor pixels averaged into one, weighted by its opacity.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& big, int side, int factor) {
  std::vector<uint8_t> small(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = &big[((static_cast<size_t>(y) * factor + dy) * side * factor + x * factor + dx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
          sum[3] += p[3];
        }
      uint8_t* out = &small[(static_cast<size_t>(y) * side + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
      out[3] = static_cast<uint8_t>((sum[3] + factor * factor / 2) / (factor * factor));
    }
  return small;
}

bool WriteIcon(const fs::path& file, int side, const std::vector<uint8_t>& rgba) {
  std::error_code fault;
  fs::create_directories(file.parent_path(), fault);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) return true;
  std::cerr << "make_icon: cannot write " << file.string() << ": " << image.message << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_icon SCENE FOLDER SIZE...\n";
    return 2;
  }
  ComponentRegistry registry;   // the icon is drawing only: no components
  auto parsed = ParseScene(argv[1], registry);
  if (auto* errors = std::get_if<std::vector<ContentError>>(&parsed)) {
    for (const ContentError& error : *errors) std::cerr << error.ToString() << '\n';
    return 2;
  }
  const SceneContent& scene = std::get<SceneContent>(parsed);
  World world;
  world.SetSceneLoader([&scene](World& w, int) {
    Instantiate(scene, w);
    return true;
  });
  if (!world.LoadSceneNow(scene.buildIndex) || !world.MainCamera()) {
    std::cerr << "make_icon: " << argv[1] << " has no camera\n";
    return 2;
  }
  world.MainCamera()->camera()->aspect = 1;
  for (int i = 3; i < argc; ++i) {
    int side = 0;
    const std::string_view text = argv[i];
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (fault != std::errc() || end != text.data() + text.size() || side < 1 || side > kLargestSize) {
      std::cerr << "make_icon: expected a size from 1 to " << kLargestSize << ", not \"" << text << "\"\n";
      return 2;
    }
    std::vector<uint8_t> big;
    if (!Draw(world, side * kOversampling, big)) return 1;
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    if (!WriteIcon(fs::path(argv[2]) / size / "apps" / "little-hangar.png", side, Shrink(big, side, kOversampling)))
      return 1;
  }
  return 0;
}
