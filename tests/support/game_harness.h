#pragma once
// The app's own wiring on the real content (fresh temporary profile with its
// preference store, simulated ad SDK, scene loader) for tests that play the
// game through frames, with every event recorded in order and a finger.
//
//   GameHarness game({.prefs = {{"Level2Lock", 1}}});
//   ASSERT_TRUE(game.ok());
//   game.LoadScene(3);
//   game.RunSeconds(1);
//   EXPECT_THAT(game.loads(), ElementsAre("3"));
//   EXPECT_EQ(game.Pref("Level2Lock"), 1);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "session/app_context.h"
#include "support/event_log.h"
#include "support/pointer_driver.h"
#include "support/scene_objects.h"

namespace hangar {

struct HarnessOptions {
  bool online = false;
  std::string contentDir = {};                  // empty: the game's own content
  std::map<std::string, int32_t> prefs = {};   // written before anything runs
};

class GameHarness {
 public:
  static constexpr double kFrame = PointerDriver::kFrameTime;

  // On a content fault each line fails the test and ok() is false.
  explicit GameHarness(const HarnessOptions& options = {});
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  bool ok() const { return context_ != nullptr; }
  World& world() { return context_->world(); }
  PrefStore& prefs() { return context_->prefs(); }
  PointerDriver& finger() { return *finger_; }
  EventLog& events() { return events_; }
  const EventLog& events() const { return events_; }

  void LoadScene(int buildIndex) { world().LoadSceneNow(buildIndex); }
  // Frames of 1/60 s until `seconds` of game time have passed (to the nearest frame).
  void RunSeconds(double seconds);
  // One frame of `seconds` (another frame rate than the default's).
  void Frame(double seconds) { context_->Frame(seconds); }
  // Frames until the game time reaches `t` (to the nearest frame).
  void RunTo(double t) { RunSeconds(t - world().gameTime()); }
  // Runs until `done` holds after a frame; false when `limitSeconds` of game time passed first.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    return RunFramesUntil(world(), done, limitSeconds);
  }
  // A finger's tap on the named object's position.
  void Tap(const std::string& name) { finger_->Tap(WorldAt(name)); }
  // The scene's objects by name (support/scene_objects.h).
  Object& Named(const std::string& name) { return hangar::Named(world(), name); }
  float AlphaOf(const std::string& name) { return hangar::AlphaOf(world(), name); }
  Vec2 WorldAt(const std::string& name) { return hangar::WorldAt(world(), name); }
  Vec2 TouchPoint(const std::string& name) { return hangar::TouchPoint(world(), name); }

  std::vector<std::string> logs() const { return events_.Texts(EventKind::Log); }
  std::vector<std::string> loads() const { return events_.Texts(EventKind::Load); }
  int32_t Pref(const std::string& key) { return prefs().GetInt(key); }

 private:
  std::unique_ptr<app::AppContext> context_;
  std::unique_ptr<PointerDriver> finger_;
  EventLog events_;
};

}  // namespace hangar
