#pragma once
// The SDL2 front end, built when SDL2 is found (HANGAR_HAS_WINDOW).
#include "app/window_options.h"
#include "session/app_context.h"

namespace hangar::app {

// Runs the window (or the screenshots) on a context that is set up but not
// started; returns the process exit code.
int RunWindow(const WindowOptions& options, AppContext& context);

}  // namespace hangar::app
