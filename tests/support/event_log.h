#pragma once
// Every world event a test saw, in order, with the questions tests ask of it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace hangar {

struct RecordedEvent {
  double time;
  EventKind kind;
  std::string text;
};

class EventLog {
 public:
  void Record(double time, EventKind kind, const std::string& text) { events_.push_back({time, kind, text}); }
  // A sink that records everything.
  EventSink Sink() {
    return [this](double time, EventKind kind, const std::string& text) { Record(time, kind, text); };
  }
  void Clear() { events_.clear(); }

  const std::vector<RecordedEvent>& all() const { return events_; }
  std::vector<RecordedEvent> Of(EventKind kind) const;
  // The texts of one kind that start with `prefix`, in order.
  std::vector<std::string> Texts(EventKind kind, std::string_view prefix = "") const;
  size_t Count(EventKind kind, const std::string& text) const;
  std::optional<RecordedEvent> First(EventKind kind, const std::string& text) const;

 private:
  std::vector<RecordedEvent> events_;
};

}  // namespace hangar
