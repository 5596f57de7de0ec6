#pragma once
// Drop zones chosen by a shared game counter: a tool attached anew for every
// pass reads the counter its station set and tests only the zone of that
// value. One row per value, in test order; every zone logs the same line.
//
//   .zones = CountedZones(Counter2, " pensil  debug ",
//                         {{1, {-4.35f, -3.02f, 3.08f, -0.18f}, {-3.637f, -1.058f}, "ChalkMove1"},
//                          {2, {1.473f, -0.739f, 3.84f, 2.24f}, {1.9676f, 0.8584f}, "ChalkMove1"}}),
#include <string>
#include <vector>

#include "kit/work_tool.h"

namespace hangar {

struct CountedZone {
  int32_t value = 0;    // the counter's value while the zone is live
  Rect rect{};
  Vec2 snap{};
  std::string step{};
};

std::vector<DropZone> CountedZones(CounterReader counter, const std::string& log,
                                   const std::vector<CountedZone>& rows);

}  // namespace hangar
