#pragma once
// A fixture for playing one station on the real scene content with pointer
// input, as a child would: a fresh profile, the game's scene loader, and every
// event recorded while the station is the loaded scene (loads always).
//
//   class Engine : public StationPlay { protected: Engine() : StationPlay(12) {} };
//   TEST_F(Engine, ...) { Start(); pointer_.Press(WorldAt("chair1")); ... }
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/draggable.h"
#include "platform/world.h"
#include "support/event_log.h"
#include "support/game_content.h"
#include "support/pointer_driver.h"

namespace hangar {

class StationPlay : public ::testing::Test {
 protected:
  static constexpr double kFrame = PointerDriver::kFrameTime;

  explicit StationPlay(int buildIndex) : station_(buildIndex) {}
  void SetUp() override;

  // Loads the station.
  void Start();

  // The named object; a missing one throws (and fails the test).
  Object& Named(const std::string& name);
  float AlphaOf(const std::string& name) { return Named(name).sprite()->color.a; }
  Vec2 WorldAt(const std::string& name);

  // Runs frames until `done` holds after one; false when `limit` seconds passed first.
  bool RunUntil(const std::function<bool()>& done, double limit = 30);
  // Runs until the game time reaches `t` (to the nearest frame).
  void RunTo(double t);

  // While `tool`'s object is held: drops its grab offset, so that the next
  // drag frame puts the object exactly where the pointer goes, at `at`.
  void HoldExactlyAt(Draggable& tool, Vec2 at);
  // Presses at `from`, drags to `to` over `seconds` and lets go.
  void DragAndDrop(Vec2 from, Vec2 to, double seconds = 0.3);

  std::optional<RecordedEvent> FirstEvent(EventKind kind, const std::string& text) const {
    return events_.First(kind, text);
  }
  int Count(EventKind kind, const std::string& text) const { return static_cast<int>(events_.Count(kind, text)); }
  std::vector<std::string> Texts(EventKind kind) const { return events_.Texts(kind); }
  std::vector<std::string> Logs() const { return Texts(EventKind::Log); }
  // Game time of the first event of that kind and text; fails the test when there is none.
  double TimeOf(EventKind kind, const std::string& text) const;

  TempProfile profile_;
  World world_;
  PointerDriver pointer_{world_};
  EventLog events_;
  std::vector<int> loads_;   // every build index loaded, in order
  int loaded_ = -1;

 private:
  int station_;
};

}  // namespace hangar
