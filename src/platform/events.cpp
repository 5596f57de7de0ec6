/*
 * Turns event kinds and device orientations into fixed lower-case words, using two independent
 * switches that share no state.
 */
#include "platform/device.h"
#include "platform/events.h"

namespace hangar {

std::string_view EventWord(EventKind kind) {
  switch (kind) {
    case EventKind::Log: return "log";
    case EventKind::Load: return "load";
    case EventKind::Sound: return "sound";
    case EventKind::Particles: return "particles";
    case EventKind::Ad: return "ad";
    case EventKind::Url: return "url";
    case EventKind::Quit: return "quit";
    case EventKind::Pref: return "pref";
    case EventKind::Dump: return "dump";
    case EventKind::Device: return "device";
    case EventKind::Fault: return "fault";
  }
  // Fallback for a value that matches no case; without a default label, compilers can warn about
  // an enumerator left out.
  return "event";
}

const char* OrientationName(Orientation orientation) {
  switch (orientation) {
    case Orientation::Unknown: return "unknown";
    case Orientation::Portrait: return "portrait";
    case Orientation::LandscapeLeft: return "landscape-left";
    case Orientation::LandscapeRight: return "landscape-right";
  }
  // A value outside the enum reads the same as Unknown.
  return "unknown";
}

}  // namespace hangar
