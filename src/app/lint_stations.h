#pragma once
// The station checks of `hangar lint`, per scene:
//   - the parts that a component's class needs on its own object and in its
//     scene (what the world checks when it starts the component), and those
//     it needs on the objects its Object fields name (a button's sounds);
//   - every scene-object name that a component of the scene relies on (its
//     class's uses), and every name used by the drag tools that the scene's
//     station scripts attach at run time, must be held by the scene, with the
//     parts the use needs (a sprite to show or hide, an audio source to play)
//     and the component it needs (the tap button of a button it switches);
//   - every drop zone of those drag tools that are work tools must have the
//     tool's drop hint arrow pointing into it.
//
// Where a hint arrow points: at the point kArrowTipReach from the arrow's
// position in the direction it points (below it for the down arrow); the
// scene art draws the tip there, or short of it where it would cover what it
// marks. The arrow's bobbing carries that point a further kArrowBob that way.
// A zone is pointed into when, for one of the places the tool puts its arrow,
// the point stays strictly inside the zone over the whole bob. An arrow over an object stands over that object's position in the
// scene file (local, used as a world position, as the tool does). A zone live
// only at one value of the counter that also names the object under the arrow
// counts only the place of that value. A tool whose arrow point the station
// computes at run time has no place to check.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content.h"
#include "stations/station_tools.h"

namespace hangar::app {

inline constexpr float kArrowTipReach = 0.5f;
inline constexpr float kArrowBob = 0.2f;

// Numbers and points as lint's lines write them.
std::string Number(float value);
std::string Point(Vec2 p);
// Whether a component of the scene is of the script class named.
bool HostsScript(const SceneContent& scene, std::string_view script);

// One line per fault, in the form of ContentError::ToString.
std::vector<std::string> LintStationScenes(const ContentLibrary& library,
                                           std::span<const StationDragTool> tools = StationDragTools());

}  // namespace hangar::app
