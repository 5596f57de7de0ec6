#pragma once
// What a script or tool asks of a named object, by kind of use, for a class
// table's `.uses`: `hangar lint` checks that the scene holds each name with
// every part (and the tap button) that the use needs, so that a fault the game
// would report at play is reported when the content is checked.
//
//   .uses = {uses::Sound("hamersound"), uses::Sprite("sketch", 1, 4), uses::Object("hammer")}
//
// Each takes a fixed name, or a prefix and a range of numbers ("sketch" 1..4
// names "sketch1" .. "sketch4"); `.With(part)` adds a part the same use needs.
#include <string>

#include "platform/class_info.h"

namespace hangar {

// What a drag tool needs on the object it is attached to: a sprite to show and
// a box collider to be picked up by.
inline constexpr PartSet kDraggedNeeds = Part::Sprite | Part::Collider;

namespace uses {

// Only moved, scaled, rotated, parented, switched active or messaged: any object will do.
NameUse Object(std::string name, int first = 0, int last = -1);
// Shown, hidden, tinted, filled or sorted: a sprite.
NameUse Sprite(std::string name, int first = 0, int last = -1);
// Played or stopped: an audio source.
NameUse Sound(std::string name, int first = 0, int last = -1);
// Played or stopped: a particle effect.
NameUse Particles(std::string name, int first = 0, int last = -1);
// Played or stopped: a sprite animation.
NameUse Animation(std::string name, int first = 0, int last = -1);
// Followed by a move along it: a path.
NameUse Path(std::string name, int first = 0, int last = -1);
// Switched on and off: a tap button.
NameUse Button(std::string name, int first = 0, int last = -1);
// Given a drag tool: a sprite and a box collider.
NameUse Dragged(std::string name, int first = 0, int last = -1);

}  // namespace uses
}  // namespace hangar
