#pragma once
// The bench page (the page's address ends in "?bench"): every scene drawn on the
// page's WebGL canvas at 1280x720, each frame after its first 3 seconds for a
// while, as the scene plays on by itself. Each frame's wasm and JS time is that
// of handing the frame to WebGL, the wait for its last pixel left out; the worst
// scene is the one of the highest 95th percentile, the measure the window's
// draw bench picks its worst by. What stood still comes from the kept picture
// (frontend/still_layer.h); each scene's last frame is drawn again whole, by a
// drawing that has kept nothing, and the pixels that differ are counted (the
// multisampled edges where a moving shape crosses a still one may). Prints a line
// for each scene,
//   "bench scene N: p95 X ms, median Y ms, D draw calls a frame",
// then one for the worst:
//   "bench: scene N, p95 X ms, median Y ms a frame (wasm and JS), D draw calls a frame;
//    P pixels at most unlike the frame drawn whole".
#include "session/app_context.h"

namespace hangar::app {

// The exit code: 0 once the line is printed.
int RunDrawBench(const AppOptions& options, const AppReporter& reporter);

}  // namespace hangar::app
