/*
 * Plays one scene by running frames with pointer input, while an event sink fills the log that the
 * queries read. SetUp must come before Start, so that the sink is in place for the station's own
 * load. The waiting helpers advance in single frames and compare game time with a target.
 */
#include "support/station_play.h"

#include <stdexcept>

namespace hangar {

void StationPlay::SetUp() {
  ASSERT_TRUE(profile_.ok());
  world_.SetPrefs(&profile_.prefs());
  world_.SetSceneLoader(MakeSceneLoader(GameContent()));
  world_.SetEventSink([this](double t, EventKind kind, const std::string& text) {
    if (kind == EventKind::Load) {
      loaded_ = std::stoi(text);
      loads_.push_back(loaded_);
    }
    // A load sets loaded_ before this check, so the station's events are kept from its own load
    // until another scene loads.
    if (loaded_ == station_ || kind == EventKind::Load) events_.Record(t, kind, text);
  });
}

void StationPlay::Start() { ASSERT_TRUE(world_.LoadSceneNow(station_)); }

Object& StationPlay::Named(const std::string& name) {
  Object* o = world_.Find(name);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

Vec2 StationPlay::WorldAt(const std::string& name) {
  const Vec3 p = Named(name).WorldPosition();
  return {p.x, p.y};
}

bool StationPlay::RunUntil(const std::function<bool()>& done, double limit) {
  const double end = world_.gameTime() + limit;
  while (world_.gameTime() < end) {
    pointer_.RunFrames(1);
    if (done()) return true;
  }
  return false;
}

// The margin of half a frame keeps rounding in the game time from adding one frame too many.
void StationPlay::RunTo(double t) {
  while (world_.gameTime() < t - kFrame / 2) pointer_.RunFrames(1);
}

void StationPlay::HoldExactlyAt(Draggable& tool, Vec2 at) {
  tool.offset = {};
  pointer_.MoveTo(at);
}

void StationPlay::DragAndDrop(Vec2 from, Vec2 to, double seconds) {
  pointer_.Press(from);
  pointer_.DragTo(to, seconds);
  pointer_.Release();
}

double StationPlay::TimeOf(EventKind kind, const std::string& text) const {
  const std::optional<RecordedEvent> event = events_.First(kind, text);
  EXPECT_TRUE(event.has_value()) << "no event " << text;
  return event ? event->time : -1;
}

}  // namespace hangar
