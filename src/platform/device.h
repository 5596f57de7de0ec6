#pragma once
// Device services as the game sees them. Front ends feed the inputs (back key,
// reachability) and act on the outputs (orientation, full screen, quit, URLs).
#include <functional>
#include <string>

namespace hangar {

enum class Orientation { Unknown, Portrait, LandscapeLeft, LandscapeRight };
enum class Reachability { None, CarrierData, LocalNetwork };

struct DeviceState {
  Orientation orientation = Orientation::Unknown;
  bool fullScreen = true;
  Reachability reachability = Reachability::None;
  bool backKeyReleased = false;     // true during the frame after the key went up
  bool quitRequested = false;
  // Opens an address; the window installs one that spawns the desktop opener
  // with an argument vector. Unset in the headless runner: addresses are only traced.
  std::function<void(const std::string& address)> openAddress;
};

const char* OrientationName(Orientation orientation);

}  // namespace hangar
