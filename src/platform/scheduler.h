#pragma once
// Delayed calls and timed routines. Each entry belongs to a component and is
// dropped when that component is gone. Entries run in the order they fall due;
// a callback sees the world's event time set to its due time, so anything it
// schedules counts from then (time carries over, whatever the frame rate).
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/component.h"

namespace hangar {

enum class Clock { Game, Real };

class Scheduler {
 public:
  void Add(Clock clock, double due, ComponentId owner, std::function<void()> action);
  // Runs every entry of `clock` due at or before `now`, including entries added while running.
  // `run` is given the due time and the owner, and decides whether to call the action.
  void RunDue(Clock clock, double now,
              const std::function<void(double due, ComponentId owner, const std::function<void()>&)>& run);
  size_t size() const { return game_.size() + real_.size(); }
  void Clear();

 private:
  struct Entry {
    double due;
    uint64_t sequence;
    ComponentId owner;
    std::function<void()> action;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  using Queue = std::priority_queue<Entry, std::vector<Entry>, Later>;
  Queue game_, real_;
  uint64_t sequence_ = 0;
};

}  // namespace hangar
