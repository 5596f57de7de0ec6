#pragma once
// The SDL2 front end, built when SDL2 is found (HANGAR_HAS_WINDOW).
#include "app/app_context.h"
#include "window/options.h"

namespace hangar::app {

// Runs the window (or the screenshots) on a context that is set up but not
// started; returns the process exit code.
int RunWindow(const WindowOptions& options, AppContext& context);

}  // namespace hangar::app
