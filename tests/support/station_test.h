#pragma once
// The fixture for playing one station on the real scene content with pointer
// input, as a child would: a fresh profile, the game's scene loader, a finger,
// and every event recorded while the station is the loaded scene (loads
// always). It looks objects up by name and carries them where the hint arrows
// point.
//
//   class Tyres : public StationTest { protected: Tyres() : StationTest(8) {} };
//   TEST_F(Tyres, ...) {
//     Start();
//     ASSERT_TRUE(WaitForTool("Arrow1", "tyre1"));
//     CarryToDropHint("tyre1");
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/world.h"
#include "support/event_log.h"
#include "support/game_content.h"
#include "support/pointer_driver.h"
#include "support/scene_objects.h"

namespace hangar {

class Draggable;

class StationTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = PointerDriver::kFrameTime;

  explicit StationTest(int buildIndex) : station_(buildIndex) {}
  void SetUp() override;

  // Loads the station.
  void Start();

  // The scene's objects by name (support/scene_objects.h).
  Object& Named(const std::string& name) { return hangar::Named(world_, name); }
  bool Exists(const std::string& name) { return hangar::Exists(world_, name); }
  float AlphaOf(const std::string& name) { return hangar::AlphaOf(world_, name); }
  Vec2 WorldAt(const std::string& name) { return hangar::WorldAt(world_, name); }
  Vec2 TouchPoint(const std::string& name) { return hangar::TouchPoint(world_, name); }
  bool Tweening(const std::string& name) { return world_.tweens().IsTweening(Named(name)); }
  // The objects that have a tween running, in scene order.
  std::vector<std::string> Moving();

  // Runs frames until `done` holds after one; false when `limit` seconds passed first.
  bool RunUntil(const std::function<bool()>& done, double limit = 30) { return RunFramesUntil(world_, done, limit); }
  // Runs until the game time reaches `t` (to the nearest frame).
  void RunTo(double t);

  // Runs until the hint arrow `arrow` shows and `object` can be dragged and stands still.
  bool WaitForTool(const std::string& arrow, const std::string& object, double limit = 30);
  // The same for the object `inPlay` names after each frame (a station's part in play).
  bool WaitForTool(const std::string& arrow, const std::function<std::string()>& inPlay, double limit = 30);
  // Where the drop hint arrow points: half a unit below "Arrow".
  Vec2 DropHintTip() { return hangar::DropHintTip(world_); }
  // Presses the object `grab` away from its position, drags it until its
  // position is where the drop hint points ("Arrow", or "Arrowup" below its
  // place) once it shows, and lets go.
  void CarryToDropHint(const std::string& name, Vec2 grab = {});
  // Presses at `from`, drags to `to` over `seconds` and lets go.
  void DragAndDrop(Vec2 from, Vec2 to, double seconds = 0.3);
  // While `tool`'s object is held: drops its grab offset, so that the next
  // drag frame puts the object exactly where the finger goes, at `at`.
  void HoldExactlyAt(Draggable& tool, Vec2 at);
  // The held object `name` stands exactly on `at` (a strict bound, where
  // nothing may happen), and three more frames pass; a failure when it stands elsewhere.
  ::testing::AssertionResult StaysOn(const std::string& name, Vec2 at);
  // `name`, let go short, is back at `home` and offered again: the drop hint
  // `dropHint` is gone, the hint arrow `arrow` shows and it can be dragged.
  void ExpectOfferedAgain(const std::string& name, Vec2 home, const std::string& arrow,
                          const std::string& dropHint = "Arrow");

  std::optional<RecordedEvent> First(EventKind kind, const std::string& text) const {
    return events_.First(kind, text);
  }
  int Count(EventKind kind, const std::string& text) const { return static_cast<int>(events_.Count(kind, text)); }
  std::vector<std::string> Texts(EventKind kind) const { return events_.Texts(kind); }
  std::vector<std::string> Logs() const { return Texts(EventKind::Log); }
  // Game time of the first event of that kind and text; fails the test when there is none.
  double TimeOf(EventKind kind, const std::string& text) const;
  // The game times of every event of that kind and text.
  std::vector<double> TimesOf(EventKind kind, const std::string& text) const;
  // Runs until the log line `text` comes; its time, or none after `limit` seconds.
  std::optional<double> WaitForLog(const std::string& text, double limit = 30);
  // The sound and the burst played at game time t, "sound+particles" (clicks left out).
  std::string GreetingAt(double t) const;
  // After the closing line, next1 and the next button's flight; then a tap on it.
  void TapNextOnceIn(const std::string& closingLine);

  TempProfile profile_;
  World world_;
  PointerDriver pointer_{world_};
  EventLog events_;
  std::vector<int> loads_;   // every build index loaded, in order
  int loaded_ = -1;

 private:
  int station_;
};

// A whole-station test played twice: with the station's unlock key unset
// ("Fresh") and with it already at 1 ("AlreadyOpen"), which play must leave alone.
//
//   using WholeStation = UnlockTest<Tyres>;
//   TEST_P(WholeStation, ...) { SetLockBefore("Level5Lock"); Start(); ...; ExpectUnlocked(); }
//   INSTANTIATE_TEST_SUITE_P(Level5Lock, WholeStation, LockCases(), LockCaseName);
template <class Station>
class UnlockTest : public Station, public ::testing::WithParamInterface<std::optional<int32_t>> {
 protected:
  // Puts `key` where the case says and counts the preference writes from then on.
  void SetLockBefore(const std::string& key) {
    key_ = key;
    if (this->GetParam()) {
      ASSERT_TRUE(this->profile_.prefs().SetInt(key, *this->GetParam()));
    }
    this->profile_.prefs().SetWriteObserver([this](const std::string&, int32_t) { ++writes_; });
  }
  // The key reads 1, written only when it was not at 1 already.
  void ExpectUnlocked() {
    EXPECT_EQ(this->profile_.prefs().GetInt(key_), 1);
    EXPECT_EQ(writes_, this->GetParam() ? 0 : 1) << "a key already at 1 is left alone";
  }

 private:
  std::string key_;
  int writes_ = 0;
};

inline auto LockCases() { return ::testing::Values(std::optional<int32_t>{}, std::optional<int32_t>{1}); }
inline std::string LockCaseName(const ::testing::TestParamInfo<std::optional<int32_t>>& info) {
  return info.param ? "AlreadyOpen" : "Fresh";
}

}  // namespace hangar
