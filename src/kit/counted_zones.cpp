/*
 * Turns rows of counter values into drop zones that share one counter reader and one log text,
 * keeping the rows' order.
 */
#include "kit/counted_zones.h"

namespace hangar {

std::vector<DropZone> CountedZones(CounterReader counter, const std::string& log,
                                   const std::vector<CountedZone>& rows) {
  std::vector<DropZone> zones;
  zones.reserve(rows.size());
  for (const CountedZone& row : rows)
    zones.push_back({.rect = row.rect, .when = CounterIs{counter, row.value}, .snap = row.snap, .log = log,
                     .step = row.step});
  return zones;
}

}  // namespace hangar
