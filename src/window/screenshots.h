#pragma once
// `hangar --screenshot DIR`: each scene (or those given with --scene) runs at a
// fixed 1/60 s frame, played by the built-in player with --autoplay (a station
// mid-play), and is drawn at 1280x720 by SDL's software renderer, without a
// window, to DIR/scene-<index>.png. The picture is taken at --at T (or
// --seconds T), else once the scene has settled: nothing has moved on its own
// way for 1.5 s but what loops for ever (30 s at most). A scene that goes on to
// another before that is shown as it last looked. Each scene starts from a
// fresh context, so a picture does not depend on the others.
#include "app/window_options.h"
#include "session/app_context.h"

namespace hangar::app {

inline constexpr int kScreenshotWidth = 1280, kScreenshotHeight = 720;

int RunScreenshots(const WindowOptions& options, AppContext& first);

}  // namespace hangar::app
