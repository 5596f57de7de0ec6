#pragma once
// A loaded scene's objects as a player sees them, looked up by name: what the
// test helpers that play a station share.
#include <functional>
#include <string>

#include "platform/math.h"

namespace hangar {

class Object;
class World;

// The named object; a missing one throws (and fails the test).
Object& Named(World& world, const std::string& name);
// The object is there and not about to be deleted.
bool Exists(World& world, const std::string& name);
float AlphaOf(World& world, const std::string& name);
Vec2 WorldAt(World& world, const std::string& name);
// The middle of the object's box collider, where a finger would touch it.
Vec2 TouchPoint(World& world, const std::string& name);
// Where the drop hint arrow points: half a unit below "Arrow".
Vec2 DropHintTip(World& world);

// Runs frames of 1/60 s until `done` holds after one; false when `limitSeconds` of game time passed first.
bool RunFramesUntil(World& world, const std::function<bool()>& done, double limitSeconds);

}  // namespace hangar
