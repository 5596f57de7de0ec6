/*
 * Drives a station the way a player does: wait until a hint arrow and its object are ready, carry
 * the object to the drop hint, then check what the event log recorded. SetUp installs the sink
 * before Start loads the scene, and the waits, time queries and greeting all read the same log.
 * Positions and arrow visibility come from the live scene, so they hold just for the frame in
 * which they are read.
 */
#include "support/station_test.h"

#include "kit/draggable.h"

namespace hangar {

namespace {
constexpr float kUpArrowMarks = 0.65f;   // an up drop hint arrow stands this far below its place
}  // namespace

void StationTest::SetUp() {
  ASSERT_TRUE(profile_.ok());
  world_.SetPrefs(&profile_.prefs());
  world_.SetSceneLoader(MakeSceneLoader(GameContent()));
  world_.SetEventSink([this](double t, EventKind kind, const std::string& text) {
    if (kind == EventKind::Load) {
      loaded_ = std::stoi(text);
      loads_.push_back(loaded_);
    }
    if (loaded_ == station_ || kind == EventKind::Load) events_.Record(t, kind, text);
  });
}

void StationTest::Start() { ASSERT_TRUE(world_.LoadSceneNow(station_)); }

std::vector<std::string> StationTest::Moving() {
  std::vector<std::string> names;
  for (const Object* o : world_.Objects())
    if (world_.tweens().IsTweening(*o)) names.push_back(o->name());
  return names;
}

void StationTest::RunTo(double t) {
  while (world_.gameTime() < t - kFrame / 2) pointer_.RunFrames(1);
}

bool StationTest::WaitForTool(const std::string& arrow, const std::string& object, double limit) {
  return WaitForTool(arrow, [&object] { return object; }, limit);
}

bool StationTest::WaitForTool(const std::string& arrow, const std::function<std::string()>& inPlay, double limit) {
  return RunUntil(
      [&] {
        // The name is asked for again on each check, since the object in play can change. One that
        // does not exist yet counts as not ready, and the wait goes on.
        const Object* o = world_.Find(inPlay());
        return AlphaOf(arrow) == 1 && o && o->Get<Draggable>() != nullptr && !world_.tweens().IsTweening(*o);
      },
      limit);
}

void StationTest::CarryToDropHint(const std::string& name, Vec2 grab) {
  // The grab is added to both ends so that it cancels out. An object at (2, 1) grabbed at (0.5, 0)
  // is pressed at (2.5, 1); for a place at (6, 3) the finger goes to (6.5, 3).
  pointer_.Press(WorldAt(name) + grab);
  std::optional<Vec2> place;
  // The hints are read after the press because they show for a held object. With neither showing,
  // the object is let go without a drag.
  if (AlphaOf("Arrow") == 1) place = DropHintTip();
  else if (world_.Find("Arrowup") && AlphaOf("Arrowup") == 1) place = WorldAt("Arrowup") + Vec2{0, kUpArrowMarks};
  if (place) pointer_.DragTo(*place + grab, 0.3);
  pointer_.Release();
}

void StationTest::DragAndDrop(Vec2 from, Vec2 to, double seconds) {
  pointer_.Press(from);
  pointer_.DragTo(to, seconds);
  pointer_.Release();
}

void StationTest::HoldExactlyAt(Draggable& tool, Vec2 at) {
  tool.offset = {};
  pointer_.MoveTo(at);
}

::testing::AssertionResult StationTest::StaysOn(const std::string& name, Vec2 at) {
  const Vec2 stands = WorldAt(name);
  if (stands != at)
    return ::testing::AssertionFailure() << name << " stands at (" << stands.x << ", " << stands.y << "), not at ("
                                         << at.x << ", " << at.y << ")";
  pointer_.RunFrames(3);
  return ::testing::AssertionSuccess();
}

void StationTest::ExpectOfferedAgain(const std::string& name, Vec2 home, const std::string& arrow,
                                     const std::string& dropHint) {
  EXPECT_FLOAT_EQ(WorldAt(name).x, home.x) << name << " is back where it waits";
  EXPECT_FLOAT_EQ(WorldAt(name).y, home.y);
  EXPECT_EQ(AlphaOf(dropHint), 0);
  EXPECT_EQ(AlphaOf(arrow), 1);
  EXPECT_NE(Named(name).Get<Draggable>(), nullptr);
}

double StationTest::TimeOf(EventKind kind, const std::string& text) const {
  const std::optional<RecordedEvent> event = events_.First(kind, text);
  EXPECT_TRUE(event.has_value()) << "no event " << text;
  // The failed expectation above does not stop the test, so a time is still returned; -1 stands
  // for no event.
  return event ? event->time : -1;
}

std::vector<double> StationTest::TimesOf(EventKind kind, const std::string& text) const {
  std::vector<double> times;
  for (const RecordedEvent& e : events_.Of(kind))
    if (e.text == text) times.push_back(e.time);
  return times;
}

std::optional<double> StationTest::WaitForLog(const std::string& text, double limit) {
  if (!RunUntil([&] { return First(EventKind::Log, text).has_value(); }, limit)) return std::nullopt;
  return First(EventKind::Log, text)->time;
}

std::string StationTest::GreetingAt(double t) const {
  std::string sound, burst;
  for (const RecordedEvent& e : events_.all()) {
    if (e.time != t || !e.text.ends_with(" play")) continue;
    // Cuts the five characters of " play". A sound "hello play" and particles "stars play" at t
    // give "hello+stars"; nothing at t gives "+".
    const std::string name = e.text.substr(0, e.text.size() - 5);
    if (e.kind == EventKind::Sound && name != "click") sound += name;
    if (e.kind == EventKind::Particles) burst += name;
  }
  return sound + "+" + burst;
}

void StationTest::TapNextOnceIn(const std::string& closingLine) {
  // The line must already be logged: one logged at 10 puts the tap at 12.2.
  RunTo(TimeOf(EventKind::Log, closingLine) + 2.2);
  pointer_.Tap(WorldAt("next"));
}

}  // namespace hangar
