#pragma once
// The bench page (the page's address ends in "?bench"): the drawing of the
// busiest scene (the one with the most sprites on show after its first 3
// seconds) on the page's WebGL canvas at 1280x720, timed over many draws,
// each waited out to the last pixel. Prints one line:
//   "bench: scene N, S sprites: X ms a frame".
#include "session/app_context.h"

namespace hangar::app {

// The exit code: 0 once the line is printed.
int RunDrawBench(const AppOptions& options, const AppReporter& reporter);

}  // namespace hangar::app
