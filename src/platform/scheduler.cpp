/*
 * Keeps delayed actions in one queue per clock and hands those fallen due to the caller's `run`.
 */
#include "platform/scheduler.h"

namespace hangar {

void Scheduler::Add(Clock clock, double due, ComponentId owner, std::function<void()> action) {
  (clock == Clock::Game ? game_ : real_).push(Entry{due, sequence_++, owner, std::move(action)});
}

void Scheduler::RunDue(Clock clock, double now,
                       const std::function<void(double, ComponentId, const std::function<void()>&)>& run) {
  Queue& queue = clock == Clock::Game ? game_ : real_;
  while (!queue.empty() && queue.top().due <= now) {
    // Copied and popped before the run, because the action may add entries and so reorder the
    // queue.
    Entry entry = queue.top();
    queue.pop();
    run(entry.due, entry.owner, entry.action);
  }
}

void Scheduler::Clear() {
  game_ = {};
  real_ = {};
}

}  // namespace hangar
