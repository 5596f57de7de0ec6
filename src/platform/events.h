#pragma once
// What the engine reports to its front end: the game's log lines and every
// outward effect (loads, sounds, particles, ads, addresses, quitting, preference
// writes). The headless runner prints them as its trace.
#include <functional>
#include <string>
#include <string_view>

namespace hangar {

enum class EventKind { Log, Load, Sound, Particles, Ad, Url, Quit, Pref, Dump, Device, Fault };

// The trace word of each kind: "log", "load", "sound", ...
std::string_view EventWord(EventKind kind);

using EventSink = std::function<void(double gameTime, EventKind kind, const std::string& text)>;

}  // namespace hangar
