// Pointer input through the frame: which collider takes a press, drag and
// release calls, several pointers at once, and the camera's screen <-> world
// conversion with letterboxing.
#include "platform/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/world.h"
#include "support/pointer_driver.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object> start|down|drag|up" into a shared log.
class PointerLog : public Component {
  HANGAR_CLASS(PointerLog)
 public:
  // Start writes through this pointer with no null check, so it must be set before the object's
  // first frame; the tests set it in the same statement that adds the component.
  std::vector<std::string>* log = nullptr;
  void Start() override { Write("start"); }
  void OnPointerDown(const PointerEvent&) override { Write("down"); }
  void OnPointerDrag(const PointerEvent&) override { Write("drag"); }
  void OnPointerUp(const PointerEvent&) override { Write("up"); }

 private:
  // The object's name leads the line, so several objects can share one log and their calls stay in
  // the order they were made.
  void Write(const char* what) { log->push_back(object().name() + " " + what); }
};
HANGAR_CLASS_INFO(PointerLog, .steps = {}, .fields = {}, .uses = {});

// Keeps its object under the pointer that holds it.
class FollowPointer : public Component {
  HANGAR_CLASS(FollowPointer)
 public:
  void OnPointerDrag(const PointerEvent& event) override {
    const Vec3 at = world().ScreenToWorld(event.screen);
    // The object keeps its own z, because ScreenToWorld returns the camera's z; copying that would
    // move the object to the camera's depth at the first drag.
    object().SetWorldPosition({at.x, at.y, object().WorldPosition().z});
  }
};
HANGAR_CLASS_INFO(FollowPointer, .steps = {}, .fields = {}, .uses = {});

// Attaches a PointerLog to another object in its first Update.
class Attacher : public Component {
  HANGAR_CLASS(Attacher)
 public:
  // Both pointers must be set before the first frame, since Update uses them unchecked.
  Object* target = nullptr;
  std::vector<std::string>* log = nullptr;
  void Update() override {
    // Update runs again in later frames; without this guard each one would attach another
    // PointerLog, and one pointer event would then write several lines.
    if (attached_) return;
    target->Add<PointerLog>().log = log;
    attached_ = true;
  }

 private:
  bool attached_ = false;
};
HANGAR_CLASS_INFO(Attacher, .steps = {}, .fields = {}, .uses = {});

// Half the width of the camera's view in world units: the view is 5 units high on each side of its
// centre, and 16:9 makes that 5 * 16 / 9 = 8.89 units across.
constexpr float kHalfWidth = 5 * 16.0f / 9.0f;

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    camera.AddCamera();
    // Depth is counted from z -10 towards larger z: an object at z -1 is 9 units away and lies in
    // front of one at z 0, while z -20 is behind the camera.
    camera.SetLocalPosition({0, 0, -10});
  }

  // A 2 x 2 collider at (x, y, z) with a PointerLog.
  Object& Target(const std::string& name, Vec3 at, int sortingOrder = 0) {
    Object& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    o.AddSprite().sortingOrder = sortingOrder;
    // The box reaches one unit to each side of its centre, so with the box at the origin a pointer
    // at (0, 0) is on it and one at (5, 3) or (7, 3) is off it.
    o.AddCollider().size = {2, 2, 0.2f};
    o.Add<PointerLog>().log = &log;
    return o;
  }

  // Runs the frame in which the logs start, and forgets those lines.
  void Settle() {
    pointer.RunFrames(1);
    log.clear();
  }

  // The order of these members matters: the camera and the pointer driver are both built from the
  // world, so it has to be declared before them.
  World world;
  Object& camera = world.CreateObject("Main Camera");
  PointerDriver pointer{world};
  std::vector<std::string> log;
};

// ---------------------------------------------------------------- which collider takes a press

TEST_F(InputTest, ThePressGoesToTheTopmostCollider) {
  struct Side {
    float z;
    int order;
  };
  struct Case {
    const char* rule;
    Side first, second;  // created in this order
    const char* winner;
  };
  // The rules apply in turn. In the third case the first box has order 9 but is 10 units away, and
  // the second has order 0 at 9 units, so depth settles it for the second. Sorting order counts
  // when depths are equal, and creation order when both are equal.
  const Case cases[] = {
      {"nearest to the camera", {0, 0}, {-1, 0}, "second"},
      {"nearest even when created first", {-1, 0}, {0, 0}, "first"},
      {"nearest before sorting order", {0, 9}, {-1, 0}, "second"},
      {"same depth: higher sorting order", {0, 5}, {0, 1}, "first"},
      {"same depth and order: latest created", {0, 3}, {0, 3}, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // A new world for each case keeps earlier boxes from taking the press.
    World w;
    Object& cam = w.CreateObject("Main Camera");
    cam.AddCamera();
    cam.SetLocalPosition({0, 0, -10});
    std::vector<std::string> lines;
    // The loop order is the creation order, which is what decides the last case.
    for (auto [name, side] : {std::pair{"first", c.first}, std::pair{"second", c.second}}) {
      Object& o = w.CreateObject(name);
      o.SetLocalPosition({0, 0, side.z});
      o.AddSprite().sortingOrder = side.order;
      o.AddCollider();
      o.Add<PointerLog>().log = &lines;
    }
    PointerDriver d(w);
    d.RunFrames(1);
    lines.clear();
    d.Press({0, 0});
    // The exact list also shows that the losing box hears nothing: a press goes to one object and
    // does not pass on to the box behind it.
    EXPECT_THAT(lines, ElementsAre(std::string(c.winner) + " down", std::string(c.winner) + " drag"));
    // A direct ray cast at the same pixel has to name the same winner as the press did.
    auto hit = w.Raycast(d.ScreenAt({0, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.winner);
  }
}

TEST_F(InputTest, CollidersThatCannotBeHitLetThePressThrough) {
  struct Case {
    const char* what;
    // Makes the front box impossible to hit. A plain function pointer is enough because the
    // lambdas capture nothing and get their objects as arguments.
    void (*spoil)(Object& front, Object& parent);
  };
  const Case cases[] = {
      {"collider disabled", [](Object& front, Object&) { front.collider()->enabled = false; }},
      {"object inactive", [](Object& front, Object&) { front.SetActive(false); }},
      {"parent inactive",
       [](Object& front, Object& parent) {
         // The front box itself stays active here; it is the inactive parent that takes it out of
         // the cast.
         front.SetParent(&parent);
         parent.SetActive(false);
       }},
      {"behind the camera", [](Object& front, Object&) { front.SetLocalPosition({0, 0, -20}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    Object& back = Target("back", {0, 0, 0});
    Object& front = Target("front", {0, 0, -1});
    Object& parent = world.CreateObject("parent");
    Settle();
    // The box is spoiled after the start frame, so it has already started as a normal target and
    // its start line is gone from the log. At z -1 it would otherwise win over the back box at z
    // 0.
    c.spoil(front, parent);
    pointer.Tap({0, 0});
    EXPECT_THAT(log, ElementsAre("back down", "back drag", "back up"));
    // The cases share the fixture's world, so each one removes its three objects before the next
    // creates new ones under the same names.
    back.Destroy();
    front.Destroy();
    parent.Destroy();
    pointer.RunFrames(1);
  }
}

// ---------------------------------------------------------------- drag and release

TEST_F(InputTest, AHeldPointerDragsEveryFrameAndReleasesOnThePressedObject) {
  Target("box", {0, 0, 0});
  Settle();
  // The six lines add up like this: the press frame gives down and the first drag, the two still
  // frames give two more, the move gives the fourth, and the release gives up without another
  // drag.
  pointer.Press({0, 0});
  pointer.RunFrames(2);     // held still: still a drag call each frame
  pointer.MoveTo({7, 3});   // off the box: the box keeps the pointer
  pointer.Release();
  EXPECT_THAT(log, ElementsAre("box down", "box drag", "box drag", "box drag", "box drag", "box up"));
  pointer.RunFrames(2);
  // Once released, the box hears nothing more, even though frames keep running.
  EXPECT_EQ(log.size(), 6u);
}

TEST_F(InputTest, APressThatBeginsAndEndsInOneFrameGetsDownDragAndUp) {
  Target("box", {0, 0, 0});
  Settle();
  // The events go straight to the input, because the driver's own Press runs a frame and would
  // split the press from the release.
  world.input().Press(pointer.pointerId(), pointer.ScreenAt({0, 0}));
  world.input().Release(pointer.pointerId());
  pointer.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("box down", "box drag", "box up"));
  // A released pointer stays in the list, marked as ended, for the frame that delivers its
  // release, and is gone after the next frame.
  EXPECT_THAT(world.input().pointers(), ElementsAre(::testing::Field(&Pointer::ended, true)));
  pointer.RunFrames(1);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_THAT(world.input().pointers(), IsEmpty());
}

// A quick second tap: the finger lifts from one box and comes down on another
// within one frame. The first box gets its release; the second press follows a
// frame later (found by the random-input soak: the lost release left a part held).
TEST_F(InputTest, AReleaseAndANewPressOfOnePointerInOneFrameReachBothObjects) {
  Target("left", {-3, 0, 0});
  Target("right", {3, 0, 0});
  Settle();
  pointer.Press({-3, 0});
  // The driver's Press has already run its frame and logged down and drag. The release and the new
  // press both arrive before the next frame, which therefore adds just the left box's up.
  world.input().Release(pointer.pointerId());
  world.input().Press(pointer.pointerId(), pointer.ScreenAt({3, 0}));
  pointer.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("left down", "left drag", "left up"));
  pointer.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("left down", "left drag", "left up", "right down", "right drag"));
  pointer.Release();
  EXPECT_EQ(log.back(), "right up");
}

// Writes "<object> down|drag|up x y" with the world point of each call.
class PointLog : public Component {
  HANGAR_CLASS(PointLog)
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEvent& event) override { Write("down", event); }
  void OnPointerDrag(const PointerEvent& event) override { Write("drag", event); }
  void OnPointerUp(const PointerEvent& event) override { Write("up", event); }

 private:
  void Write(const char* what, const PointerEvent& event) {
    // The point is rounded to whole units, so the small error of going through pixels does not
    // show: 3.9998 is written as 4.
    const Vec3 at = world().PointerWorldPoint(event);
    log->push_back(object().name() + " " + what + " " + std::to_string(std::lround(at.x)) + " " +
                   std::to_string(std::lround(at.y)));
  }
};
HANGAR_CLASS_INFO(PointLog, .steps = {}, .fields = {}, .uses = {});

// A quick swipe: the finger goes down and moves on within one frame (a touch
// screen, or a slow frame). The press belongs to where the finger went down;
// the moves after it are that frame's drag.
TEST_F(InputTest, APressFollowedByMovesInOneFrameIsCastWhereItWentDown) {
  struct Case {
    const char* what;
    bool exact;              // world points given (scripts, the built-in player) or pixels only (the window)
    Vec2 press;
    std::vector<Vec2> moves;
    std::vector<std::string> expected;
  };
  // The box covers x and y from -1 to 1. In the first case the press at 0 hits it, and the moves
  // to 2 and 4 become one drag at the last point, 4. In the third the press at 4 misses, so moving
  // onto the box afterwards starts nothing.
  const Case cases[] = {
      {"down on the box, off it", true, {0, 0}, {{2, 0}, {4, 0}}, {"box down 0 0", "box drag 4 0"}},
      {"the same in pixels", false, {0, 0}, {{2, 0}, {4, 0}}, {"box down 0 0", "box drag 4 0"}},
      {"down beside the box, onto it", true, {4, 0}, {{0, 0}}, {}},
      {"down on the box, back onto it", true, {0, 0}, {{5, 3}, {0, 0}}, {"box down 0 0", "box drag 0 0"}},
      {"down and up again within the frame", true, {0, 0}, {{3, 0}},
       {"box down 0 0", "box drag 3 0", "box up 3 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Object& cam = w.CreateObject("Main Camera");
    cam.AddCamera();
    cam.SetLocalPosition({0, 0, -10});
    Object& box = w.CreateObject("box");
    box.AddCollider().size = {2, 2, 0.2f};
    std::vector<std::string> lines;
    box.Add<PointLog>().log = &lines;
    PointerDriver d(w);
    d.RunFrames(1);
    // Gives the exact world point, or nothing, in which case the input has just the pixel to work
    // from.
    auto given = [&](Vec2 at) { return c.exact ? std::optional<Vec2>(at) : std::nullopt; };
    w.input().Press(1, d.ScreenAt(c.press), given(c.press));
    for (Vec2 m : c.moves) w.input().Move(1, d.ScreenAt(m), given(m));
    // Three expected lines mean that the case includes a release, so a new case with a third line
    // gets one too.
    if (c.expected.size() == 3) w.input().Release(1);
    d.RunFrames(1);
    EXPECT_EQ(lines, c.expected);
    // The pointer can still be found in the case that released it, because an ended pointer stays
    // listed until the following frame.
    const Pointer* p = w.input().Find(1);
    ASSERT_TRUE(p);
    EXPECT_NEAR(w.ScreenToWorld(p->screen).x, c.moves.back().x, 1e-3) << "the pointer is where the moves left it";
    EXPECT_NEAR(w.ScreenToWorld(p->pressScreen).x, c.press.x, 1e-3) << "and remembers where it went down";
  }
}

// The press that waits a frame behind a release takes its own moves with it:
// it is cast where it went down, and they are its first drag.
TEST_F(InputTest, APressWaitingBehindAReleaseIsCastWhereItWentDownAndItsMovesFollow) {
  Object& left = world.CreateObject("left");
  left.SetLocalPosition({-3, 0, 0});
  left.AddCollider().size = {2, 2, 0.2f};
  left.Add<PointLog>().log = &log;
  Object& right = world.CreateObject("right");
  right.SetLocalPosition({3, 0, 0});
  right.AddCollider().size = {2, 2, 0.2f};
  right.Add<PointLog>().log = &log;
  Settle();
  pointer.Press({-3, 0});
  // Drops the down and drag of the first press, so the log starts with the release.
  log.clear();
  const int id = pointer.pointerId();
  world.input().Release(id);
  world.input().Press(id, pointer.ScreenAt({3, 0}), Vec2{3, 0});
  // This move belongs to the waiting press, not to the one being released. The left box gets no
  // call from it although the pointer is above it again; the right box, which the press hit, gets
  // it as a drag one frame later.
  world.input().Move(id, pointer.ScreenAt({-3, 0}), Vec2{-3, 0});   // back over the left box
  pointer.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("left up -3 0"));
  pointer.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("left up -3 0", "right down 3 0", "right drag -3 0"));
}

TEST_F(InputTest, PressesOnNothingReachNobody) {
  Target("box", {0, 0, 0});
  Settle();
  pointer.Tap({5, 3});
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(InputTest, TwoPointersDragTwoObjectsAtOnce) {
  Object& left = world.CreateObject("left");
  left.SetLocalPosition({-4, 0, 0});
  left.AddCollider();
  left.Add<FollowPointer>();
  Object& right = world.CreateObject("right");
  right.SetLocalPosition({4, 0, 0});
  right.AddCollider();
  right.Add<FollowPointer>();
  pointer.RunFrames(1);

  pointer.UsePointer(1).Press({-4, 0});
  pointer.UsePointer(2).Press({4, 0});
  // The two targets lie in opposite directions, so a mix-up between the pointers would show at
  // once: the left object must end at y 3 and the right one at y -3.
  pointer.DragTogether({{1, {-4, 3}}, {2, {4, -3}}}, 0.25);
  EXPECT_NEAR(left.WorldPosition().y, 3, 1e-3);
  EXPECT_NEAR(right.WorldPosition().y, -3, 1e-3);
  pointer.DragTogether({{1, {-1, 1}}, {2, {1, -1}}}, 0.25);
  pointer.UsePointer(1).Release();
  pointer.UsePointer(2).Release();
  EXPECT_NEAR(left.WorldPosition().x, -1, 1e-3);
  EXPECT_NEAR(left.WorldPosition().y, 1, 1e-3);
  EXPECT_NEAR(right.WorldPosition().x, 1, 1e-3);
  EXPECT_NEAR(right.WorldPosition().y, -1, 1e-3);
}

TEST_F(InputTest, AComponentAttachedDuringAFrameStartsBeforeTheNextPointerEvent) {
  Object& box = world.CreateObject("box");
  box.AddCollider();
  Attacher& attacher = world.CreateObject("attacher").Add<Attacher>();
  attacher.target = &box;
  attacher.log = &log;
  pointer.RunFrames(1);  // the attacher starts, then attaches in its first Update
  // The log is attached too late to start in this frame, so nothing is written yet.
  ASSERT_THAT(log, IsEmpty());
  pointer.Press({0, 0});
  // Start has to come ahead of down within the same frame, or the component would receive a
  // pointer event before it was set up.
  EXPECT_THAT(log, ElementsAre("box start", "box down", "box drag"));
}

// ---------------------------------------------------------------- camera conversion

TEST_F(InputTest, ScreenAndWorldRoundTripAtEveryWindowShape) {
  struct Window {
    int width, height;
  };
  // The shapes cover an exact 16:9 fit, windows that are too narrow, such as 1000x1000, and one
  // that is too wide, 2400x800.
  const Window windows[] = {{1280, 720}, {1920, 1080}, {1000, 1000}, {2400, 800}, {640, 480}, {720, 1280}};
  const Vec3 cameraPositions[] = {{0, 0, -10}, {3, -2, -10}};
  // Offsets from the camera that stay inside the view of 8.89 by 5 units to each side; the third
  // one lies close to a corner.
  const Vec2 points[] = {{0, 0}, {-8, 4.5f}, {8.8f, -4.9f}, {3.3f, -1.2f}};
  for (const Window& win : windows) {
    for (const Vec3& cam : cameraPositions) {
      SCOPED_TRACE(std::to_string(win.width) + "x" + std::to_string(win.height) + " camera x " +
                   std::to_string(cam.x));
      world.screen().width = win.width;
      world.screen().height = win.height;
      camera.SetLocalPosition(cam);
      const Screen::Rect r = world.screen().Viewport(16.0f / 9.0f);
      EXPECT_NEAR(r.w / r.h, 16.0f / 9.0f, 1e-4);
      // Equal bands on both sides centre the view. In a 1000x1000 window a view 1000 wide is 562.5
      // high and starts at y 218.75, and 2 * 218.75 + 562.5 = 1000.
      EXPECT_NEAR(r.x * 2 + r.w, static_cast<float>(win.width), 1e-3);
      EXPECT_NEAR(r.y * 2 + r.h, static_cast<float>(win.height), 1e-3);

      // World y grows upwards and screen y downwards, so the view's upper edge at camera y + 5
      // lands on the smallest y of the viewport.
      const Vec2 topLeft = world.WorldToScreen({cam.x - kHalfWidth, cam.y + 5, 0});
      EXPECT_NEAR(topLeft.x, r.x, 1e-2);
      EXPECT_NEAR(topLeft.y, r.y, 1e-2);
      const Vec2 centre = world.WorldToScreen({cam.x, cam.y, 0});
      EXPECT_NEAR(centre.x, win.width / 2.0f, 1e-2);
      EXPECT_NEAR(centre.y, win.height / 2.0f, 1e-2);

      for (Vec2 p : points) {
        const Vec3 at{cam.x + p.x, cam.y + p.y, 0};
        const Vec2 screen = world.WorldToScreen(at);
        EXPECT_TRUE(world.ScreenInViewport(screen));
        const Vec3 back = world.ScreenToWorld(screen);
        EXPECT_NEAR(back.x, at.x, 1e-3);
        EXPECT_NEAR(back.y, at.y, 1e-3);
        // The depth of the original point is lost: it was at z 0, and the camera's z comes back.
        // Code that places objects has to supply its own z.
        EXPECT_FLOAT_EQ(back.z, cam.z);
      }
    }
  }
}

TEST_F(InputTest, APressInALetterboxBandHitsNothing) {
  struct Case {
    int width, height;
    Vec2 band;    // a pixel in the band
    Vec2 inside;  // a pixel of the view next to it
  };
  // In 1000x1000 the view runs from y 218.75 to 781.25, so y 100 and 900 are in the bands and 300
  // and 700 are not. In 2400x800 it runs from x 488.9 to 1911.1, which puts 100 and 2300 in the
  // bands.
  const Case cases[] = {
      {1000, 1000, {500, 100}, {500, 300}},    // bands above and below
      {1000, 1000, {500, 900}, {500, 700}},
      {2400, 800, {100, 400}, {600, 400}},     // bands left and right
      {2400, 800, {2300, 400}, {1800, 400}},
  };
  Object& wall = world.CreateObject("wall");
  // The wall reaches far past the view on each side, so a miss in a band comes from the band
  // itself and not from a lack of anything to hit there.
  wall.AddCollider().size = {1000, 1000, 0.2f};
  wall.Add<PointerLog>().log = &log;
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    world.screen().width = c.width;
    world.screen().height = c.height;
    EXPECT_FALSE(world.ScreenInViewport(c.band));
    EXPECT_THAT(world.RaycastAll(c.band), IsEmpty());
    log.clear();
    world.input().Press(1, c.band);
    pointer.RunFrames(1);
    // The release gets a frame of its own, so the pointer has ended before the same id presses
    // again.
    world.input().Release(1);
    pointer.RunFrames(1);
    EXPECT_THAT(log, IsEmpty());
    // The same wall does answer a press inside the view, which shows that the empty log before it
    // was not caused by a wall that cannot be hit.
    world.input().Press(1, c.inside);
    pointer.RunFrames(1);
    world.input().Release(1);
    pointer.RunFrames(1);
    EXPECT_THAT(log, ElementsAre("wall down", "wall drag", "wall up"));
  }
}

}  // namespace
}  // namespace hangar
