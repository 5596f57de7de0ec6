#pragma once
// A station whose parts come in one by one and are fitted onto their target
// markers (the part's name followed by "a"), on the real scene content, with a
// finger: what the tests of such stations share. Only the station's events
// are recorded (from its load to the next load).
//
//   class Tyres : public PlacementStation<scene5, s5_Drag1> {
//    protected:
//     Tyres() : PlacementStation({.buildIndex = 8, .part = "tyre", .parts = 2, ...}) {}
//   };
//   TEST_F(Tyres, ...) { Start(); FitPart(); ... }
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/script.h"
#include "platform/world.h"
#include "support/event_log.h"
#include "support/game_content.h"
#include "support/pointer_driver.h"

namespace hangar {

struct PlacementStationInfo {
  int buildIndex = 0;
  std::string part{};          // "tyre": the parts are "tyre1" .. "tyre" + parts
  int parts = 0;
  Vec2 waiting{};              // where each part waits to be fitted
  std::string closingLine{};   // Step20's log line
};

// The level select with `lockKey` set to 1 (after the splash, so that the
// advertising service is there), played by the built-in player until it
// comes back to the level select or `limit` seconds pass. The build indices
// loaded and the preferences written, in order, as "load N" and "pref KEY V".
std::vector<std::string> AutoPlayLevel(const std::string& lockKey, double limit);

template <class Script, class Tool>
class PlacementStation : public ::testing::Test {
 protected:
  static constexpr double kFrame = PointerDriver::kFrameTime;
  static constexpr float kReach = 0.4f;

  explicit PlacementStation(PlacementStationInfo info) : info_(std::move(info)) {}

  void SetUp() override {
    ASSERT_TRUE(profile_.ok());
    world_.SetPrefs(&profile_.prefs());
    world_.SetSceneLoader(MakeSceneLoader(GameContent()));
    world_.SetEventSink([this](double t, EventKind kind, const std::string& text) {
      if (kind == EventKind::Load) loaded_ = std::stoi(text);
      if (loaded_ == info_.buildIndex) events_.Record(t, kind, text);
    });
  }

  void Start() { ASSERT_TRUE(world_.LoadSceneNow(info_.buildIndex)); }

  Object& Named(const std::string& name) {
    Object* o = world_.Find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  Script& script() { return *Named(std::string(Script::Info().name)).template Get<Script>(); }
  float AlphaOf(const std::string& name) { return Named(name).sprite()->color.a; }
  Vec2 WorldAt(const std::string& name) {
    const Vec3 p = Named(name).WorldPosition();
    return {p.x, p.y};
  }
  std::string Part(int k) const { return Numbered(info_.part, k); }
  std::string Marker(int k) const { return Part(k) + "a"; }
  std::string PartInPlay() { return Part(script().counter); }
  // The objects that have a tween running, in scene order.
  std::vector<std::string> Moving() {
    std::vector<std::string> names;
    for (const Object* o : world_.Objects())
      if (world_.tweens().IsTweening(*o)) names.push_back(o->name());
    return names;
  }

  // Runs frames until `done` holds after one; false when `limit` seconds passed first.
  bool RunUntil(const std::function<bool()>& done, double limit = 30) {
    const double end = world_.gameTime() + limit;
    while (world_.gameTime() < end) {
      pointer_.RunFrames(1);
      if (done()) return true;
    }
    return false;
  }
  // Runs until the game time reaches `t` (to the nearest frame).
  void RunTo(double t) {
    while (world_.gameTime() < t - kFrame / 2) pointer_.RunFrames(1);
  }

  // The part in play has come in, "Arrow1" points at it and its tool is attached.
  bool WaitForPart() {
    return RunUntil([this] {
      const int k = script().counter;
      return k >= 1 && AlphaOf("Arrow1") == 1 && Named(Part(k)).template Get<Tool>() != nullptr;
    });
  }
  void PressPartInPlay() { pointer_.Press(WorldAt(PartInPlay())); }
  // Where the drop hint arrow points: half a unit below it.
  Vec2 DropHintTip() {
    const Vec2 arrow = WorldAt("Arrow");
    return {arrow.x, arrow.y - 0.5f};
  }
  // With the part pressed at its own position (no grab offset), the next
  // drag frame puts it exactly at `target`.
  void HoldPressedPartAt(Vec2 target) { pointer_.MoveTo(target); }
  // Presses the waiting part, drags it to where "Arrow" points and lets go.
  void FitPart() {
    ASSERT_TRUE(WaitForPart());
    PressPartInPlay();
    pointer_.DragTo(DropHintTip(), 0.3);
    pointer_.Release();
  }
  void FitParts(int count) {
    for (int k = 1; k <= count; ++k) {
      SCOPED_TRACE(Part(k));
      FitPart();
    }
  }
  void FitAll() { FitParts(info_.parts); }

  std::optional<RecordedEvent> First(EventKind kind, const std::string& text) const {
    return events_.First(kind, text);
  }
  int Count(EventKind kind, const std::string& text) const { return static_cast<int>(events_.Count(kind, text)); }
  std::vector<std::string> Texts(EventKind kind) const { return events_.Texts(kind); }
  // The sound and the burst played at game time t, "sound+particles".
  std::string GreetingAt(double t) const {
    std::string sound, burst;
    for (const RecordedEvent& e : events_.all()) {
      if (e.time != t || !e.text.ends_with(" play")) continue;
      const std::string name = e.text.substr(0, e.text.size() - 5);
      if (e.kind == EventKind::Sound && name != "click") sound += name;
      if (e.kind == EventKind::Particles) burst += name;
    }
    return sound + "+" + burst;
  }
  // Fits every part, noting in fittedAt_ the game time of the frame on which
  // each landed (its marker came in at alpha 1).
  void FitAllNotingTimes() {
    for (int k = 1; k <= info_.parts; ++k) {
      SCOPED_TRACE(Part(k));
      ASSERT_TRUE(WaitForPart());
      PressPartInPlay();
      const Vec2 tip = DropHintTip();
      ASSERT_TRUE(RunUntil([&] {
        pointer_.MoveTo(tip);
        return AlphaOf(Marker(k)) == 1;
      }, 2));
      fittedAt_.push_back(world_.gameTime());
      pointer_.Release();
    }
  }

  bool WaitForClosingLine() {
    return RunUntil([this] { return First(EventKind::Log, info_.closingLine).has_value(); });
  }
  // After the closing line, next1 and the next button's flight; then a tap on it.
  void TapNextOnceIn() {
    RunTo(First(EventKind::Log, info_.closingLine)->time + 2.2);
    pointer_.Tap(WorldAt("next"));
  }

  PlacementStationInfo info_;
  TempProfile profile_;
  World world_;
  PointerDriver pointer_{world_};
  EventLog events_;
  int loaded_ = -1;
  std::vector<double> fittedAt_;
};

}  // namespace hangar
