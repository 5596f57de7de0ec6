/*
 * Builds the NameUse records for a class table's `.uses`: each public builder hands its name and
 * number range to the local Use with the parts its kind needs. A call with a name alone carries
 * the header's default range 0..-1, which holds no number, while Sprite("sketch", 1, 4) carries
 * 1..4.
 */
#include "kit/uses.h"

#include <utility>

#include "kit/tap_button.h"

namespace hangar::uses {

namespace {
NameUse Use(std::string name, int first, int last, PartSet needs) {
  return {.name = std::move(name), .first = first, .last = last, .needs = needs};
}
}  // namespace

NameUse Object(std::string name, int first, int last) { return Use(std::move(name), first, last, {}); }
NameUse Sprite(std::string name, int first, int last) { return Use(std::move(name), first, last, Part::Sprite); }
NameUse Sound(std::string name, int first, int last) { return Use(std::move(name), first, last, Part::Audio); }
NameUse Particles(std::string name, int first, int last) {
  return Use(std::move(name), first, last, Part::Particles);
}
NameUse Animation(std::string name, int first, int last) {
  return Use(std::move(name), first, last, Part::Animation);
}
NameUse Path(std::string name, int first, int last) { return Use(std::move(name), first, last, Part::Path); }
NameUse Button(std::string name, int first, int last) {
  // The tap button is asked for through `component`, so the set of parts stays empty.
  NameUse use = Use(std::move(name), first, last, {});
  use.component = &TapButton::Info;
  return use;
}
NameUse Dragged(std::string name, int first, int last) {
  return Use(std::move(name), first, last, kDraggedNeeds);
}

}  // namespace hangar::uses
