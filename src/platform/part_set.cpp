/*
 * Puts sets of parts into words, so that PartsFault can name in one line each part that is needed
 * but not held.
 */
#include "platform/part_set.h"

#include <utility>
#include <vector>

namespace hangar {

std::string PartNames(PartSet parts) {
  static constexpr std::pair<Part, std::string_view> kNames[] = {
      {Part::Sprite, "sprite"},           {Part::Collider, "box collider"}, {Part::Audio, "audio source"},
      {Part::Particles, "particle effect"}, {Part::Path, "path"},           {Part::Camera, "camera"},
      {Part::Animation, "sprite animation"}};
  std::vector<std::string_view> names;
  for (const auto& [part, name] : kNames)
    if (parts.Has(part)) names.push_back(name);
  std::string text;
  // Three names give "sprite, path and camera", two give "sprite and camera", and an empty set
  // gives empty text.
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
  return text;
}

std::optional<std::string> PartsFault(std::string_view who, std::string_view object, PartSet needed, PartSet held) {
  PartSet missing;
  // A new Part has to be added here and to kNames: without this entry its absence goes unreported,
  // without the other it has no name in the message.
  for (Part part : {Part::Sprite, Part::Collider, Part::Audio, Part::Particles, Part::Path, Part::Camera,
                    Part::Animation})
    if (needed.Has(part) && !held.Has(part)) missing = missing | part;
  if (missing.empty()) return std::nullopt;
  return std::string(who) + ": object \"" + std::string(object) + "\" has no " + PartNames(missing);
}

}  // namespace hangar
