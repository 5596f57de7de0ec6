#pragma once
// A station scene on the real content, played with one finger as a child
// would: wait until a tool has come in with its hint arrow showing, press it,
// carry it to where the drop hint arrow points and let go. Every event of the
// station's scene is recorded; while frames run it also notes when each
// watched object last moved.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/world.h"
#include "support/event_log.h"
#include "support/game_content.h"
#include "support/pointer_driver.h"
#include "support/scene_objects.h"

namespace hangar {

class FingerPlay {
 public:
  static constexpr double kFrame = PointerDriver::kFrameTime;

  // Records the events of build index `station` only (none once it has left).
  explicit FingerPlay(int station);
  FingerPlay(const FingerPlay&) = delete;
  FingerPlay& operator=(const FingerPlay&) = delete;

  bool ok() const { return profile_.ok(); }
  bool Start();   // loads the station
  World& world() { return world_; }
  PrefStore& prefs() { return profile_.prefs(); }
  PointerDriver& finger() { return finger_; }
  const EventLog& events() const { return events_; }
  int loaded() const { return loaded_; }
  // Called on every event of the station, as it happens (in the middle of a frame).
  void OnEvent(std::function<void(double, EventKind, const std::string&)> listener) { listener_ = std::move(listener); }

  // Objects by name; a missing one throws (the test fails with its name).
  Object& Named(const std::string& name);
  float AlphaOf(const std::string& name) { return Named(name).sprite()->color.a; }
  Vec2 WorldAt(const std::string& name);
  // The middle of the object's box collider, where a finger holds it by its body.
  Vec2 TouchPoint(const std::string& name) { return hangar::TouchPoint(world(), name); }

  // Runs frames until `done` holds after one; false when `limit` seconds passed first.
  bool RunUntil(const std::function<bool()>& done, double limit = 60);
  void RunTo(double t);   // to the nearest frame
  void RunSeconds(double seconds) { RunTo(world_.gameTime() + seconds); }

  // Objects whose movement RunUntil notes, and the game time of the last frame
  // after which each stood elsewhere than after the frame before.
  void Watch(std::vector<std::string> names) { watched_ = std::move(names); }
  double LastMoved(const std::string& name) const;

  // Waits until `arrow` shows and `attached` holds for the tool object `tool`.
  bool WaitForTool(const std::string& tool, const std::string& arrow, const std::function<bool(Object&)>& attached);
  // Where the drop hint arrow points (it points down).
  Vec2 DropHintTip();
  // Presses `tool` a little inside its place, carries it to the drop hint and lets go.
  void DropTool(const std::string& tool);
  // Presses `tool` and moves the finger so that the tool stands exactly on
  // `point` on the next frame, then holds it there for a few frames.
  void HoldExactlyAt(const std::string& tool, Vec2 point);
  // Waits for the closing line, lets the next button fly in and taps it; true once `loads` is loaded.
  bool TapNextAfter(const std::string& closingLine, int loads);

  std::vector<std::string> Logs() const { return events_.Texts(EventKind::Log); }
  std::vector<std::string> Faults() const { return events_.Texts(EventKind::Fault); }

 private:
  void NoteMovement();

  int station_;
  TempProfile profile_;
  World world_;
  PointerDriver finger_{world_};
  EventLog events_;
  std::function<void(double, EventKind, const std::string&)> listener_;
  int loaded_ = -1;
  std::vector<std::string> watched_;
  std::map<std::string, Vec3> lastPlace_;
  std::map<std::string, double> lastMoved_;
};

}  // namespace hangar
