/*
 * Plays a station with a simulated finger in a world wired to a temporary profile and the real
 * content. The constructor only wires things up; Start loads the scene, and the sink keeps events
 * while that station is loaded. RunUntil and RunTo note movement after each frame, whereas
 * HoldExactlyAt runs its frames directly on the finger, so a move made there is noted only when
 * one of those loops next runs.
 */
#include "support/finger_play.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/draggable.h"

namespace hangar {

namespace {
}  // namespace

FingerPlay::FingerPlay(int station) : station_(station) {
  if (!profile_.ok()) return;
  world_.SetPrefs(&profile_.prefs());
  world_.SetSceneLoader(MakeSceneLoader(GameContent()));
  world_.SetEventSink([this](double t, EventKind kind, const std::string& text) {
    // Updated before the filter, so the station's own load is recorded and the load that leaves it
    // is not, while TapNextAfter can still see which scene came next.
    if (kind == EventKind::Load) loaded_ = std::stoi(text);
    if (loaded_ != station_) return;
    events_.Record(t, kind, text);
    if (listener_) listener_(t, kind, text);
  });
}

bool FingerPlay::Start() { return world_.LoadSceneNow(station_); }

Object& FingerPlay::Named(const std::string& name) {
  Object* o = world_.Find(name);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

Vec2 FingerPlay::WorldAt(const std::string& name) {
  const Vec3 p = Named(name).WorldPosition();
  return {p.x, p.y};
}

void FingerPlay::NoteMovement() {
  for (const std::string& name : watched_) {
    const Object* o = world_.Find(name);
    if (!o) continue;
    const Vec3 now = o->WorldPosition();
    auto last = lastPlace_.find(name);
    // The first sighting only sets a starting place, so LastMoved gives -1 until the object is
    // seen elsewhere.
    if (last != lastPlace_.end() && !(last->second == now)) lastMoved_[name] = world_.gameTime();
    lastPlace_[name] = now;
  }
}

double FingerPlay::LastMoved(const std::string& name) const {
  auto it = lastMoved_.find(name);
  return it == lastMoved_.end() ? -1 : it->second;
}

bool FingerPlay::RunUntil(const std::function<bool()>& done, double limit) {
  const double end = world_.gameTime() + limit;
  while (world_.gameTime() < end) {
    finger_.RunFrames(1);
    NoteMovement();
    if (done()) return true;
  }
  return false;
}

void FingerPlay::RunTo(double t) {
  // Stopping half a frame early picks the nearest frame: 0.6 of a frame before t one more runs,
  // 0.4 before it none does.
  while (world_.gameTime() < t - kFrame / 2) {
    finger_.RunFrames(1);
    NoteMovement();
  }
}

bool FingerPlay::WaitForTool(const std::string& tool, const std::string& arrow,
                              const std::function<bool(Object&)>& attached) {
  return RunUntil([&] { return AlphaOf(arrow) == 1 && attached(Named(tool)); });
}

Vec2 FingerPlay::DropHintTip() {
  const Vec2 arrow = WorldAt("Arrow");
  return {arrow.x, arrow.y - 0.5f};
}

void FingerPlay::DropTool(const std::string& tool) {
  // Held by its body; carried so that its position comes to where the drop hint points.
  const Vec2 grab = TouchPoint(tool) - WorldAt(tool);
  finger_.Press(WorldAt(tool) + grab);
  if (AlphaOf("Arrow") == 1) finger_.DragTo(DropHintTip() + grab, 0.3);
  finger_.Release();
}

void FingerPlay::HoldExactlyAt(const std::string& tool, Vec2 point) {
  Object& o = Named(tool);
  finger_.Press(TouchPoint(tool));
  // Without a grab offset the next drag frame puts the tool exactly where the finger goes.
  for (const auto& c : o.components())
    if (auto* draggable = dynamic_cast<Draggable*>(c.get())) draggable->offset = {};
  finger_.MoveTo(point);
  finger_.RunFrames(2);
}

bool FingerPlay::TapNextAfter(const std::string& closingLine, int loads) {
  if (!RunUntil([&] { return events_.First(EventKind::Log, closingLine).has_value(); }, 120)) return false;
  RunTo(events_.First(EventKind::Log, closingLine)->time + 2.2);  // next1 after 1 s, then a 1 s flight
  finger_.Tap(WorldAt("next"));
  return RunUntil([&] { return loaded_ == loads; }, 1);
}

}  // namespace hangar
