#pragma once
// What the engine reports to its front end: the game's log lines and every
// outward effect (loads, sounds, particles, ads, addresses, quitting, preference
// writes). The headless runner prints them as its trace.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hangar {

enum class EventKind { Log, Load, Sound, Particles, Ad, Url, Quit, Pref, Dump, Device, Fault };

// The trace word of each kind: "log", "load", "sound", ...
std::string_view EventWord(EventKind kind);

using EventSink = std::function<void(double gameTime, EventKind kind, const std::string& text)>;

// An audio source asked to play or to stop, naming its object by id (two
// objects may share a name). The trace shows it as "sound <name> play|stop".
struct SoundEvent {
  enum class Action { Play, Stop };
  uint64_t source = 0;   // the object's ObjectId
  Action action = Action::Play;
};

using SoundSink = std::function<void(const SoundEvent& event)>;

}  // namespace hangar
