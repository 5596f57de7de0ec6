/*
 * Plays and draws each scene of the content in turn and reports how long handing over a frame
 * takes. RunDrawBench sets up one WebGL backend for all scenes, and DrawScene gives each scene a
 * fresh context and drawing, with a counting backend between the drawing and WebGL. Its figures
 * come back as SceneDraws, from which the scene's line is printed and the worst scene kept. The
 * order inside DrawScene matters: warm-up, one untimed draw, the timed frames, then the comparison
 * with a frame drawn whole.
 */
#include "web/draw_bench.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "frontend/frame_drawing.h"
#include "web/browser_game.h"
#include "web/webgl_backend.h"

namespace hangar::app {
namespace {

constexpr int kWarmUpFrames = 180;   // 3 seconds at 1/60 s
constexpr int kTimedFrames = 45;     // a scene's frames drawn and timed after them

// WebGL as the frame drawing sees it, counting what it hands over: each
// triangle batch, box, image and kept picture put back is one draw call.
class CountingBackend final : public DrawBackend {
 public:
  // Keeps only a reference, so the WebGL backend must outlive this one.
  explicit CountingBackend(WebGlBackend& backend) : backend_(backend) {}
  void Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage* image, bool blend) override {
    // An empty batch adds 0 but is still passed on.
    calls += !triangles.empty();
    backend_.Triangles(triangles, image, blend);
  }
  bool FillsBoxes() const override { return backend_.FillsBoxes(); }
  void Box(Vec2 low, Vec2 high, Rgba8 color) override {
    ++calls;
    backend_.Box(low, high, color);
  }
  void Image(const ImagePart& part) override {
    ++calls;
    backend_.Image(part);
  }
  const LabelImage* Label(const std::string& text, int pixelSize) override { return backend_.Label(text, pixelSize); }
  Vec2 TargetSize() const override { return backend_.TargetSize(); }
  bool KeepsPictures() const override { return backend_.KeepsPictures(); }
  bool KeepPicture(int slot) override { return backend_.KeepPicture(slot); }
  bool RestorePicture(int slot) override {
    const bool restored = backend_.RestorePicture(slot);
    // Adds 1 only when the picture was really put back; a failed restore is no draw call.
    calls += restored;
    return restored;
  }

  long calls = 0;

 private:
  WebGlBackend& backend_;
};

// Picks the value at the nearest rank, without interpolating. For 45 values and 0.95, 0.95 * 44 +
// 0.5 is 42.3, so index 42, the 43rd smallest, is taken. The values come by copy because
// nth_element reorders them; an empty list gives 0.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// The index stays -1 when the scene could not be created or started, and RunDrawBench skips such a
// result.
struct SceneDraws {
  int index = -1;
  std::vector<double> ms;
  long calls = 0;
  long pixelsOff = 0;   // pixels of the last frame unlike the same frame drawn whole
};

// Reads the whole buffer at 4 bytes a pixel, 3,686,400 bytes in all; the canvas must already have
// the 1280x720 size.
std::vector<unsigned char> BufferPixels() {
  std::vector<unsigned char> rgba(static_cast<size_t>(kWebScreenWidth) * kWebScreenHeight * 4);
  glReadPixels(0, 0, kWebScreenWidth, kWebScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// Counts a pixel once however many of its four channels differ. Both buffers must have the same
// length, as only the first one's is checked.
long PixelsOff(const std::vector<unsigned char>& one, const std::vector<unsigned char>& other) {
  long off = 0;
  for (size_t i = 0; i + 3 < one.size(); i += 4) off += !std::equal(&one[i], &one[i] + 4, &other[i]);
  return off;
}

// The scene after its warm-up, then each of its timed frames: an engine frame, then the drawing.
SceneDraws DrawScene(const AppOptions& options, int buildIndex, WebGlBackend& webgl) {
  SceneDraws draws;
  auto created = AppContext::Create(options, {});
  if (!std::holds_alternative<std::unique_ptr<AppContext>>(created)) return draws;
  AppContext& context = *std::get<std::unique_ptr<AppContext>>(created);
  context.world().screen().width = kWebScreenWidth;
  context.world().screen().height = kWebScreenHeight;
  // Start returns an error when it fails, so a value here means there is no scene to draw.
  if (context.Start(buildIndex)) return draws;
  for (int i = 0; i < kWarmUpFrames; ++i) context.Frame(1.0 / 60);
  CountingBackend counting(webgl);
  FrameDrawing drawing(counting);
  unsigned char pixel[4];
  const auto draw = [&] {
    webgl.Begin(kWebScreenWidth, kWebScreenHeight, {kWebScreenWidth, kWebScreenHeight});
    drawing.Draw(context.world(), 1);
  };
  draw();   // the first draw tessellates the art and rasterises the labels
  // Reading a pixel back makes WebGL finish the first picture, so its work does not run into the
  // first timed frame.
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Cleared after the first draw, so that the sum covers just the timed frames.
  counting.calls = 0;
  for (int frame = 0; frame < kTimedFrames; ++frame) {
    context.Frame(1.0 / 60);
    // The clock starts after the engine frame, which keeps the game's own step out of the time.
    const double start = emscripten_get_now();
    draw();
    draws.ms.push_back(emscripten_get_now() - start);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);   // waits for the picture, untimed
  }
  // Set only once all timed frames are in, so a result with an index has 45 times and the caller's
  // division by their number is never by zero.
  draws.index = buildIndex;
  draws.calls = counting.calls;
  // The same frame again by a drawing that has kept no picture.
  const std::vector<unsigned char> kept = BufferPixels();
  // The world has not moved on since the last timed frame, so differences come from the drawing
  // alone. The kept pixels are read first because this draw overwrites them.
  FrameDrawing whole(webgl);
  webgl.Begin(kWebScreenWidth, kWebScreenHeight, {kWebScreenWidth, kWebScreenHeight});
  whole.Draw(context.world(), 1);
  draws.pixelsOff = PixelsOff(kept, BufferPixels());
  return draws;
}

}  // namespace

// Returns 2 when the content cannot be set up, and 1 when WebGL is missing or no scene could be
// drawn.
int RunDrawBench(const AppOptions& options, const AppReporter& reporter) {
  // This context serves to report errors and list the build indices; the scenes are played in
  // contexts of their own.
  auto created = AppContext::Create(options, reporter);
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) std::cerr << line << '\n';
    return 2;
  }
  if (!OpenWebGl()) return 1;
  emscripten_set_canvas_element_size(kCanvas, kWebScreenWidth, kWebScreenHeight);
  WebGlBackend webgl;
  if (!webgl.ok()) return 1;
  SceneDraws worst;
  long pixelsOff = 0;
  char line[200];
  for (int index : std::get<std::unique_ptr<AppContext>>(created)->content().BuildIndices()) {
    SceneDraws draws = DrawScene(options, index, webgl);
    if (draws.index < 0) continue;
    std::snprintf(line, sizeof line, "bench scene %d: p95 %.1f ms, median %.1f ms, %ld draw calls a frame", index,
                  Percentile(draws.ms, 0.95), Percentile(draws.ms, 0.5),
                  draws.calls / static_cast<long>(draws.ms.size()));
    std::cout << line << '\n';
    // The maximum over all scenes, which need not come from the worst one in time.
    pixelsOff = std::max(pixelsOff, draws.pixelsOff);
    // A tie keeps the earlier scene. The move comes last, as the lines above still read the draws.
    if (worst.index < 0 || Percentile(draws.ms, 0.95) > Percentile(worst.ms, 0.95)) worst = std::move(draws);
  }
  if (worst.index < 0) return 1;
  std::snprintf(line, sizeof line,
                "bench: scene %d, p95 %.3f ms, median %.3f ms a frame (wasm and JS), %ld draw calls a frame; "
                "%ld pixels at most unlike the frame drawn whole",
                worst.index, Percentile(worst.ms, 0.95), Percentile(worst.ms, 0.5),
                worst.calls / static_cast<long>(worst.ms.size()), pixelsOff);
  std::cout << line << std::endl;
  return 0;
}

}  // namespace hangar::app
