// Every row of every tool's drop places, played through the real scene content
// as a child aims, at 60 and at 30 frames a second: press the tool or part on
// its drawn body, wait for the drop hint arrow, and in one move lay its working
// end on the place the arrow points at. Each row must go off right there, on
// the frame of that move, in the order the station's step chain asks for it.
// Before it is taken, a press on any filled piece of the tool's drawing (its
// middle) must reach the tool: a child holds a hammer by its grip as well as
// by its head. A part is held still first while the arrow bobs once: the
// arrow's drawn tip must stay above the drawn place it marks, so that the
// child sees the place; a place taller than the arrow (a seat, a body panel)
// still shows with the tip inside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/view.h"
#include "kit/drag_tool.h"
#include "kit/placement_tool.h"
#include "platform/world.h"
#include "support/game_harness.h"

namespace hangar {
namespace {

namespace view = app::autoplay;

constexpr int kFinger = 0;
constexpr double kLimit = 400;   // seconds of game time for one station

// One row as a child meets it: the tool or part that goes off, and the line it logs then ("" for a part).
struct Row {
  std::string tool, log;
  bool operator==(const Row&) const = default;
};
void PrintTo(const Row& row, std::ostream* os) { *os << row.tool << " \"" << row.log << "\""; }

std::vector<Row> Times(int n, const Row& row) { return std::vector<Row>(static_cast<size_t>(n), row); }
std::vector<Row> Then(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Row> Numbered(const std::string& prefix, int first, int last, const std::string& log = "") {
  std::vector<Row> rows;
  for (int k = first; k <= last; ++k) rows.push_back({prefix + std::to_string(k), log});
  return rows;
}

// The lowest and highest points an object's art draws in the world, as it stands now.
struct Drawn {
  float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
};
Drawn DrawnHeight(const Object& object) {
  Drawn drawn;
  const Sprite* sprite = object.sprite();
  const ArtFrame* frame = sprite ? sprite->CurrentFrame() : nullptr;
  if (!frame) return drawn;
  const Mat4 toWorld = object.WorldMatrix();
  const auto take = [&](Vec2 local) {
    const float y = toWorld.TransformPoint({local.x, local.y, 0}).y;
    drawn.bottom = std::min(drawn.bottom, y);
    drawn.top = std::max(drawn.top, y);
  };
  for (const Shape& shape : frame->shapes) {
    switch (shape.kind) {
      case Shape::Kind::Rect:
      case Shape::Kind::Ellipse:
        take({shape.center.x, shape.center.y - shape.size.y / 2});
        take({shape.center.x, shape.center.y + shape.size.y / 2});
        break;
      case Shape::Kind::Polygon:
      case Shape::Kind::Line:
        for (const Vec2 point : shape.points) take(point);
        break;
      case Shape::Kind::Text: break;
    }
  }
  return drawn;
}

// The middles of the filled pieces of an object's drawing, in the world.
std::vector<Vec2> DrawnMiddles(const Object& object) {
  std::vector<Vec2> middles;
  const Sprite* sprite = object.sprite();
  const ArtFrame* frame = sprite ? sprite->CurrentFrame() : nullptr;
  if (!frame) return middles;
  const Mat4 toWorld = object.WorldMatrix();
  for (const Shape& shape : frame->shapes) {
    if (shape.fill.a <= 0) continue;
    Vec2 middle = shape.center;
    if (shape.kind == Shape::Kind::Polygon) {
      middle = {};
      for (const Vec2 point : shape.points) middle = {middle.x + point.x, middle.y + point.y};
      middle = {middle.x / static_cast<float>(shape.points.size()), middle.y / static_cast<float>(shape.points.size())};
    } else if (shape.kind != Shape::Kind::Rect && shape.kind != Shape::Kind::Ellipse) {
      continue;
    }
    const Vec3 at = toWorld.TransformPoint({middle.x, middle.y, 0});
    middles.push_back({at.x, at.y});
  }
  return middles;
}

struct Station {
  const char* name;
  int buildIndex;
  const char* closingLine;
  std::vector<Row> rows;
};

std::vector<Station> Stations() {
  const Row hammer{"hammer", " Hammer  debug "}, chalk{"pensil", " pensil  debug "}, cutter{"cutter", " cutter  debug "};
  const std::vector<Row> sheet = Then(Then(Times(3, hammer), Times(2, chalk)), Times(2, cutter));
  std::vector<Row> moulds;
  for (int k = 1; k <= 6; ++k) moulds.push_back({"balti" + std::to_string(k), "Balti  " + std::to_string(k) + " debug"});
  std::vector<Row> seams;
  for (int k = 1; k <= 5; ++k) seams.push_back({"welder", "Welder " + std::to_string(k) + "   debug"});
  return {
      {"Molding", 4, " Next Button Comes in the Scene 1 ... Molding ", moulds},
      {"Cutting", 5, " Next Button Comes in the Scene 2 ... Cutting ", Then(sheet, sheet)},
      {"DoorCutting", 6, " Next Button COmes in The Scene 3 .... Door  +  Windows Cutting ",
       Then(Times(6, chalk), Times(6, cutter))},
      {"Welding", 7, " Next Button Comes in the Scene 4 ... Welding ",
       Then(Then(Numbered("body", 1, 5), {{"hammer", " Hammer  debug "}}), seams)},
      {"Tyres", 8, " Next Button Comes inThe Scene 5 ... Tyre Fixing ", Numbered("tyre", 1, 2)},
      {"Exterior", 9, " Next Button Comes in the Scene 6 .... Exteriour Design ", Numbered("door", 1, 11)},
      {"Interior", 10, " Next Button Comes in the Scene 8 .... Interiour Decoration ",
       Then(Numbered("chair", 1, 11),
            {{"drill", " drill 1  debug "}, {"drill", " drill  2  debug "}, {"drill", " drill 3  debug "},
             {"drill", " drill 4  debug "}})},
      {"Seats", 11, " Next Button Comes in the Scene 8 .... Interiour Decoration ", Numbered("chair", 1, 5)},
      {"Engine", 12, " Next Button Comes in the Scene 10 ...  Engine Assebling ",
       Then(Then(Numbered("chair", 1, 6), {{"drill", " drill 1  debug "}}), Numbered("chair", 7, 7))},
      {"Testing", 13, " Next Button Comes in the Scene 11 .... Testing ", Numbered("engine", 1, 2)},
      {"Paint", 14, " Next Button Comes in the Scene 7 ... Paint ", Times(5, {"spray", "spray 1   debug"})},
  };
}

struct Case {
  Station station;
  int fps;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.station.name << " at " << c.fps << " fps"; }

class ToolReach : public ::testing::TestWithParam<Case> {
 protected:
  void Frame() {
    game_.Frame(1.0 / GetParam().fps);
  }
  void Press(Vec2 at) { game_.world().input().Press(kFinger, game_.world().WorldToScreen({at.x, at.y, 0}), at); }
  void Move(Vec2 at) { game_.world().input().Move(kFinger, game_.world().WorldToScreen({at.x, at.y, 0}), at); }
  void Release() { game_.world().input().Release(kFinger); }

  // The log lines since `from`.
  std::vector<std::string> LogsSince(size_t from) const {
    const std::vector<std::string> logs = game_.logs();
    return {logs.begin() + static_cast<std::ptrdiff_t>(std::min(from, logs.size())), logs.end()};
  }
  bool Closed(const std::string& line) const {
    for (const std::string& log : game_.logs())
      if (log == line) return true;
    return false;
  }

  // The first tool or part the child could take now.
  const Object* Waiting() {
    for (const view::Touchable& t : view::Draggables(game_.world())) {
      const Object* o = game_.world().Get(t.id);
      if (o && o->Get<DragTool>()) return o;
    }
    return nullptr;
  }

  // Presses `tool` on its body, waits for the drop hint, lays the working end
  // on it in one move and lets go once the tool has gone off (the spray when
  // its part is painted). The row it set off, or a failure.
  std::optional<Row> LayOnTheDropHint(const Object& tool) {
    World& world = game_.world();
    const ObjectId id = tool.id();
    const std::string name = tool.name();
    const std::optional<Vec2> finger = view::FingerPoint(world, tool);
    if (!finger) return std::nullopt;
    const Vec2 grab = view::WorkingEnd(tool) - *finger;
    const size_t logsAtPress = game_.logs().size();
    Press(*finger);
    std::optional<view::DropHint> hint;
    for (int i = 0; i < 3 && !(hint = view::DropArrow(world)); ++i) {
      Frame();
      // The cutter waits inside its own first zone: the press alone sets it off.
      if (const std::vector<std::string> logged = LogsSince(logsAtPress); !logged.empty()) {
        Release();
        Frame();
        return Row{name, logged.front()};
      }
    }
    if (!hint) {
      const std::optional<RayHit> top = world.Raycast(world.WorldToScreen({finger->x, finger->y, 0}));
      ADD_FAILURE() << name << ": no drop hint shows while it is held at (" << finger->x << ", " << finger->y
                    << "), where the topmost collider is " << (top ? top->object->name() : "none") << "; it stands at ("
                    << tool.WorldPosition().x << ", " << tool.WorldPosition().y << ") at " << world.gameTime() << " s";
      Release();
      Frame();
      return std::nullopt;
    }
    if (tool.Get<PlacementToolBase>()) ExpectTheArrowToStopShortOf(name + "a", hint->id);
    const size_t logsBefore = game_.logs().size();
    Move(hint->place - grab);
    Frame();
    const std::vector<std::string> logged = LogsSince(logsBefore);
    const Object* now = world.Get(id);
    const bool wentOff = !now || now->destroyPending() || !now->Get<DragTool>() || !logged.empty();
    EXPECT_TRUE(wentOff) << name << " laid with its working end on (" << hint->place.x << ", " << hint->place.y
                         << ") where the drop hint points did nothing";
    // The spray paints on while it is held in its zone.
    for (int i = 0; i < 2000 && (now = world.Get(id)) && now->Get<DragTool>() && !now->destroyPending(); ++i) Frame();
    Release();
    Frame();
    return Row{name, logged.empty() ? "" : logged.front()};
  }

  // Every filled piece of the waiting tool's drawing takes a press for the tool.
  void ExpectEveryDrawnPieceToReach(const Object& tool) {
    const World& world = game_.world();
    for (const Vec2 middle : DrawnMiddles(tool)) {
      const std::optional<RayHit> top = world.Raycast(world.WorldToScreen({middle.x, middle.y, 0}));
      EXPECT_TRUE(top && top->object == &tool)
          << tool.name() << " drawn at (" << middle.x << ", " << middle.y << ") does not take the press there, "
          << (top ? top->object->name() : std::string("nothing")) << " does";
    }
  }

  // Held still while the drop hint bobs down and back once: its lowest drawn
  // point stays above the top of the place it marks, unless the place is
  // taller than the arrow.
  void ExpectTheArrowToStopShortOf(const std::string& place, ObjectId arrowId) {
    const World& world = game_.world();
    float lowestTip = std::numeric_limits<float>::max(), arrowHeight = 0;
    for (int i = 0; i <= GetParam().fps; ++i) {
      Frame();
      if (const Object* arrow = world.Get(arrowId)) {
        const Drawn drawn = DrawnHeight(*arrow);
        lowestTip = std::min(lowestTip, drawn.bottom);
        arrowHeight = drawn.top - drawn.bottom;
      }
    }
    const Object* marker = world.Find(place);
    ASSERT_NE(marker, nullptr) << place;
    const Drawn drawn = DrawnHeight(*marker);
    if (drawn.top - drawn.bottom > arrowHeight) return;
    EXPECT_GT(lowestTip, drawn.top) << "the drop hint's tip covers " << place;
  }

  GameHarness game_;
};

TEST_P(ToolReach, EveryRowGoesOffWithTheWorkingEndWhereTheDropHintPoints) {
  const Station& station = GetParam().station;
  ASSERT_TRUE(game_.ok());
  game_.LoadScene(station.buildIndex);
  std::vector<Row> played;
  const double end = game_.world().gameTime() + kLimit;
  std::optional<Vec3> lastSeen;   // where the waiting tool stood a frame ago: it is taken once it has come to rest
  std::set<std::string> checked;   // the tools whose drawing was pressed already
  while (!Closed(station.closingLine) && game_.world().gameTime() < end && !HasFailure()) {
    const Object* tool = Waiting();
    if (tool && lastSeen == tool->WorldPosition()) {
      lastSeen.reset();
      if (checked.insert(tool->name()).second) ExpectEveryDrawnPieceToReach(*tool);
      if (std::optional<Row> row = LayOnTheDropHint(*tool)) played.push_back(*row);
      continue;
    }
    lastSeen = tool ? std::optional<Vec3>(tool->WorldPosition()) : std::nullopt;
    // The buttons the station offers on its way (the heating, a body part, a colour, the lift...).
    const std::vector<view::Touchable> buttons = view::Buttons(game_.world());
    if (!buttons.empty() && game_.world().Get(buttons.front().id)->name() != "next") {
      Press(buttons.front().at);
      Frame();
      Release();
    }
    Frame();
  }
  EXPECT_TRUE(Closed(station.closingLine)) << "the station did not close in " << kLimit << " s";
  EXPECT_EQ(played, station.rows);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Station& s : Stations())
    for (int fps : {60, 30}) cases.push_back({s, fps});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(RealContent, ToolReach, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.station.name) + "At" + std::to_string(info.param.fps) + "fps";
});

}  // namespace
}  // namespace hangar
