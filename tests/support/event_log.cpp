/*
 * Answers questions about the recorded events by walking the whole list in order of recording, so
 * results keep that order and First gives the earliest match.
 */
#include "support/event_log.h"

namespace hangar {

std::vector<RecordedEvent> EventLog::Of(EventKind kind) const {
  std::vector<RecordedEvent> found;
  for (const RecordedEvent& e : events_)
    if (e.kind == kind) found.push_back(e);
  return found;
}

std::vector<std::string> EventLog::Texts(EventKind kind, std::string_view prefix) const {
  std::vector<std::string> texts;
  // The default empty prefix matches every text, leaving the kind as the only filter.
  for (const RecordedEvent& e : events_)
    if (e.kind == kind && e.text.starts_with(prefix)) texts.push_back(e.text);
  return texts;
}

size_t EventLog::Count(EventKind kind, const std::string& text) const {
  size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const RecordedEvent& e : events_) n += e.kind == kind && e.text == text;
  return n;
}

std::optional<RecordedEvent> EventLog::First(EventKind kind, const std::string& text) const {
  for (const RecordedEvent& e : events_)
    if (e.kind == kind && e.text == text) return e;
  return std::nullopt;
}

}  // namespace hangar
