// The hint-arrow and decoration behaviours driven through frames and pointer
// input: where the arrows bob, the blinks and scrolls, dragging and turning
// with the finger, the bowl test of DragMixIngredients, the one-off slide and
// the single background-music object across scene loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/arrow_effects.h"
#include "kit/bg_sound_controller.h"
#include "kit/decorations.h"
#include "kit/drag_behaviours.h"
#include "kit/kit_registry.h"
#include "kit/scrolling.h"
#include "kit/slide_effect.h"
#include "platform/world.h"
#include "support/pointer_driver.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Every test gets a fresh world with a main camera, a pointer driver bound to that world, and a
// sink that sorts events into two lists. The constructor body runs after all the members below
// exist, so the sink may capture this.
class BehavioursTest : public ::testing::Test {
 protected:
  BehavioursTest() {
    // A 1024 x 512 window on a 16 x 8 view: one world unit is 64 pixels on both axes.
    world.screen() = Screen{1024, 512};
    Object& camera = world.CreateObject("Main Camera");
    camera.AddCamera() = Camera{4, 2};
    camera.SetLocalPosition({0, 0, -10});
    // Only logs and faults are kept and other kinds of event are dropped, so a test can compare
    // the whole of logs with what it expects.
    world.SetEventSink([this](double, EventKind kind, const std::string& text) {
      if (kind == EventKind::Log) logs.push_back(text);
      if (kind == EventKind::Fault) faults.push_back(text);
    });
  }

  // The object has no parent, so its local position is also its world position. The world owns it;
  // the reference is for use within the test.
  Object& Thing(const std::string& name, Vec3 at = {}) {
    Object& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    o.AddSprite();
    return o;
  }

  World world;
  // Must stay declared after world, because members are initialised in declaration order and this
  // one is built from world.
  PointerDriver pointer{world};
  std::vector<std::string> logs, faults;
};

// ---------------------------------------------------------------- hint arrows

struct BobCase {
  const char* name;
  void (*attach)(Object&);
  // Offset of the far end of the swing from its start, in x and y only; the far end's z is 0
  // whatever the start's z was.
  Vec2 swing;
};

class ArrowBobbing : public BehavioursTest, public ::testing::WithParamInterface<BobCase> {};

// At 60 frames a second, one frame starts the behaviour and 30 more make half a second, the way
// out. Another 30 bring the arrow back, z included: it goes from 1.5 to 0 and returns to 1.5.
TEST_P(ArrowBobbing, SwingsBetweenWhereItStandsAtStartAndAPointPointTwoAwayAtZZero) {
  Object& arrow = Thing("Arrow", {9, 9, 9});
  GetParam().attach(arrow);
  // The arrow stood at (9, 9, 9) when the behaviour was attached. A start point taken then, rather
  // than on the first frame, would put the swing near 9 and fail every check below.
  arrow.SetLocalPosition({2, 1, 1.5f});   // moved before the behaviour starts
  pointer.RunFrames(31);                  // starts on the first frame; half a swing later it is out
  const Vec3 out = arrow.WorldPosition();
  EXPECT_NEAR(out.x, 2 + GetParam().swing.x, 1e-4);
  EXPECT_NEAR(out.y, 1 + GetParam().swing.y, 1e-4);
  EXPECT_NEAR(out.z, 0, 1e-4);
  pointer.RunFrames(30);
  const Vec3 back = arrow.WorldPosition();
  EXPECT_NEAR(back.x, 2, 1e-4);
  EXPECT_NEAR(back.y, 1, 1e-4);
  EXPECT_NEAR(back.z, 1.5f, 1e-4);
}

// The signs need care: down and up move the way they are called, but left moves towards +x and
// right towards -x. The lambdas capture nothing, so they convert to the plain function pointer in
// BobCase.
INSTANTIATE_TEST_SUITE_P(
    Directions, ArrowBobbing,
    ::testing::Values(BobCase{"down", [](Object& o) { o.Add<DownArrowEffect>(); }, {0, -0.2f}},
                      BobCase{"up", [](Object& o) { o.Add<UpArrowEffect>(); }, {0, 0.2f}},
                      BobCase{"left", [](Object& o) { o.Add<LeftArrowEffect>(); }, {0.2f, 0}},
                      BobCase{"right", [](Object& o) { o.Add<RightArrowEffect>(); }, {-0.2f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two frames with the component and 29 without it make the same 31 as in the bobbing test, so the
// arrow should be fully out, at 1 - 0.2 = 0.8. The movement therefore cannot depend on the
// component still being attached.
TEST_F(BehavioursTest, RemovingAnArrowBehaviourLeavesItsBobbingRunning) {
  Object& arrow = Thing("Arrow", {2, 1, 0});
  arrow.Add<DownArrowEffect>();
  pointer.RunFrames(2);
  arrow.Remove<DownArrowEffect>();
  pointer.RunFrames(29);
  EXPECT_EQ(arrow.Get<DownArrowEffect>(), nullptr);
  EXPECT_NEAR(arrow.WorldPosition().y, 0.8f, 1e-4);
}

// ---------------------------------------------------------------- tweened decorations

TEST_F(BehavioursTest, ButtonEffectRocksBetweenPlusAndMinusFiveFromAStartAngleOfZero) {
  Object& chair = Thing("chair1");
  chair.Add<ButtonEffect>();
  pointer.RunFrames(1);
  EXPECT_FLOAT_EQ(chair.localEuler().z, 5);
  // Both extremes start from the 5 degrees just checked and are widened over 120 frames, two
  // seconds of rocking.
  float lowest = 5, highest = 5;
  for (int f = 0; f < 120; ++f) {
    pointer.RunFrames(1);
    lowest = std::min(lowest, chair.localEuler().z);
    highest = std::max(highest, chair.localEuler().z);
  }
  // The small excess over 5 allows for float rounding. The angle need only pass -4.5, since no
  // sampled frame has to fall on the exact turning point.
  EXPECT_GE(lowest, -5.0001f);
  EXPECT_LT(lowest, -4.5f);
  EXPECT_LE(highest, 5.0001f);
}

// A pass of 1080 degrees is three whole turns, so the angle one second into a pass must be found
// again 24 seconds later, one second into the next.
TEST_F(BehavioursTest, LoopRotateStartsEachPassAgainFromItsStartRotation) {
  Object& wheel = Thing("wheel");
  wheel.Add<LoopRotate>();
  pointer.RunFrames(1);    // starts
  pointer.RunSeconds(1);   // 1080 degrees at 45 per second: one pass takes 24 s
  const float afterOneSecond = wheel.localEuler().z;
  EXPECT_NEAR(afterOneSecond, -45, 0.1);
  pointer.RunSeconds(24);
  EXPECT_NEAR(wheel.localEuler().z, afterOneSecond, 0.1);
}

// ---------------------------------------------------------------- blinking

TEST_F(BehavioursTest, ReadyEffectShowsAndHidesItsSpriteEveryFifthOfASecond) {
  Object& light = Thing("ready");
  // Half transparent is neither shown nor hidden, so the first sample proves that the effect
  // leaves the colour alone until its first fifth of a second is over.
  light.sprite()->color = Color::White(0.5f);
  light.Add<ReadyEffect>();
  std::vector<float> alphas;
  // The samples fall in the middle of each fifth of a second, well away from the switches at 0.2,
  // 0.4 and so on. The small slack in the loop keeps rounding in the summed frame times from
  // costing an extra frame.
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    while (world.gameTime() < t - 1e-9) pointer.RunFrames(1);
    alphas.push_back(light.sprite()->color.a);
  }
  EXPECT_THAT(alphas, ElementsAre(0.5f, 1, 0, 1, 0));
}

TEST_F(BehavioursTest, BlinkEffectHidesAtOnceThenAlternatesForRandomTimesUpToASecond) {
  Object& star = Thing("star");
  auto& blink = star.Add<BlinkEffect>();
  pointer.RunFrames(1);
  EXPECT_EQ(star.sprite()->color.a, 0);
  // Starts at the hidden value checked above, so the first change counted is the star's first
  // appearance.
  float alpha = 0;
  int changes = 0;
  for (int f = 0; f < 60 * 20; ++f) {
    pointer.RunFrames(1);
    EXPECT_GE(blink.time, 0);
    EXPECT_LE(blink.time, 1);
    changes += star.sprite()->color.a != alpha;
    alpha = star.sprite()->color.a;
  }
  // Waits of half a second on average: about forty changes in twenty seconds.
  EXPECT_GT(changes, 20);
}

// ---------------------------------------------------------------- scrolling

struct ScrollCase {
  const char* name;
  float turn;
  Vec3 scale;
  Vec2 moved;   // after one second
};

class Scrolling : public BehavioursTest, public ::testing::WithParamInterface<ScrollCase> {};

// The movement is 3 units a second along the object's own -x. Turned by 90 degrees, that axis
// points to world -y, which gives (0, -3). With a scale of 2 the distance must still be 3, not 6.
TEST_P(Scrolling, ScrollScriptSlidesAlongItsOwnAxesUnstretchedByItsScale) {
  Object& cloud = Thing("cloud", {1, 1, 0});
  cloud.SetLocalEuler({0, 0, GetParam().turn});
  cloud.SetLocalScale(GetParam().scale);
  cloud.Add<ScrollScript>();
  // Sixty steps of 3/60 make 3 units. If the first frame only started the behaviour, 59 steps
  // would give 2.95 and miss the tolerance.
  pointer.RunFrames(60);   // it moves from its first frame on
  EXPECT_NEAR(cloud.WorldPosition().x, 1 + GetParam().moved.x, 1e-3);
  EXPECT_NEAR(cloud.WorldPosition().y, 1 + GetParam().moved.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Poses, Scrolling,
                         ::testing::Values(ScrollCase{"plain", 0, {1, 1, 1}, {-3, 0}},
                                           ScrollCase{"turned", 90, {1, 1, 1}, {0, -3}},
                                           ScrollCase{"scaled", 0, {2, 2, 1}, {-3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BehavioursTest, BgScrolllingWrapsTheArtOffsetLogsItAndPutsItBackWhenDisabled) {
  Object& sky = Thing("sky");
  sky.sprite()->textureOffset = {0.7f, 0.3f};
  Object& collision = world.CreateObject("collision");
  collision.AddParticles();
  auto& scroll = sky.Add<bgScrollling>();
  scroll.speed = 0.25f;
  pointer.RunFrames(1);
  // Nothing in the test touches the order or starts the particles, so both come from the scrolling
  // behaviour's first frame.
  EXPECT_EQ(collision.particles()->sortingOrder, 50);
  EXPECT_TRUE(collision.particles()->IsPlaying());

  pointer.RunSeconds(5);   // 1.25 cycles: wrapped to a quarter
  const Vec2 offset = sky.sprite()->textureOffset;
  // The starting 0.7 is not added in: x comes from time and speed alone. The starting frame adds
  // about 0.25 / 60 = 0.004, which the tolerance of 0.01 covers.
  EXPECT_NEAR(offset.x, 0.25f, 0.01f);
  EXPECT_EQ(offset.y, 0.3f);
  ASSERT_THAT(logs.back(), StartsWith("X1 :"));
  // The prefix is four characters long, so the rest is the number. Exact equality demands that the
  // log prints enough digits to read back the same float.
  EXPECT_EQ(std::stof(logs.back().substr(4)), offset.x);
  // One line per frame and no other logs, counted from the very first frame.
  EXPECT_EQ(logs.size(), static_cast<size_t>(world.frameCount()));

  scroll.SetEnabled(false);
  EXPECT_EQ(sky.sprite()->textureOffset, (Vec2{0.7f, 0.3f}));
}

// ---------------------------------------------------------------- pointer behaviours

TEST_F(BehavioursTest, RotateAxixTurnsWithTheFinger) {
  Object& dial = Thing("dial");
  dial.AddCollider().size = {4, 4, 0.2f};
  dial.SetLocalEuler({0, 0, 30});
  dial.Add<RotateAxix>();
  pointer.Press({1, 0});   // straight right of the dial
  EXPECT_THAT(logs, ElementsAre("123"));
  // The base angle is the pointer's angle minus the dial's at the press: 0 - 30 = -30. Later the
  // dial stands at the pointer's angle minus this base, so the press itself causes no jump, 90
  // gives 120 and -135 gives -105.
  EXPECT_NEAR(dial.Get<RotateAxix>()->baseAngle, -30, 1e-3);
  EXPECT_NEAR(dial.localEuler().z, 30, 1e-3);
  pointer.MoveTo({0, 1});  // a quarter turn anticlockwise
  EXPECT_NEAR(dial.localEuler().z, 120, 1e-3);
  pointer.MoveTo({-1, -1});  // the pointer at -135 degrees
  EXPECT_NEAR(dial.localEuler().z, -105, 1e-3);
}

TEST_F(BehavioursTest, DragFollowsThePointerAtZZeroNotifiesItsSubscribersAndShowsTheCursor) {
  Object& crumb = Thing("crumb", {1, 1, 2});
  crumb.AddCollider();
  auto& drag = crumb.Add<Drag>();
  std::vector<std::string> heard;
  drag.ActionDownEvent.Subscribe([&] { heard.push_back("down"); });
  drag.ActionMoveEvent.Subscribe([&] { heard.push_back("move"); });
  drag.ActionUpEvent.Subscribe([&] { heard.push_back("up"); });
  // Hidden beforehand, so that the cursor showing after the release can only be the work of the
  // drag.
  world.input().cursorVisible = false;

  // The press lands 0.25 to the right of the crumb's centre and that gap is kept: with the pointer
  // at x = 3 the crumb stands at 2.75. Its z goes from 2 to 0.
  pointer.Press({1.25f, 1});
  pointer.MoveTo({3, 2});
  EXPECT_EQ(crumb.WorldPosition(), (Vec3{2.75f, 2, 0}));
  EXPECT_FALSE(world.input().cursorVisible);
  pointer.Release();
  EXPECT_TRUE(world.input().cursorVisible);
  EXPECT_EQ(crumb.WorldPosition(), (Vec3{2.75f, 2, 0}));
  EXPECT_THAT(heard, ElementsAre("down", "move", "move", "up"));
}

struct BowlCase {
  const char* name;
  Vec2 at;
  bool inside;
};

class Bowl : public BehavioursTest, public ::testing::WithParamInterface<BowlCase> {};

TEST_P(Bowl, DragMixIngredientsCountsOnlyStrictlyInsideTheBowl) {
  Object& arrow = Thing("Arrow");
  // Starts far outside the bowl, so the first frame records the start position in pos without
  // counting the flour as mixed in.
  Object& flour = Thing("flour", {5, 5, 0});
  flour.sprite()->sortingOrder = 60;
  flour.AddCollider();
  Object& speck = Thing("speck");
  speck.SetParent(&flour, false);
  speck.sprite()->sortingOrder = 70;
  auto& mix = flour.Add<DragMixIngredients>();
  pointer.RunFrames(1);
  EXPECT_EQ(mix.pos, (Vec3{5, 5, 0}));

  flour.SetLocalPosition({GetParam().at.x, GetParam().at.y, 0});
  EXPECT_EQ(mix.doBasicCollison(), GetParam().inside);
  // In the inside case this frame removes the component, so mix must not be used after it; the
  // checks below ask flour instead.
  pointer.RunFrames(1);
  const bool inside = GetParam().inside;
  EXPECT_EQ(flour.Get<DragMixIngredients>() == nullptr, inside);
  EXPECT_EQ(flour.collider() == nullptr, inside);
  // Flour goes from 60 to 10 and its child from 70 to 20, so the speck stays 10 above the flour it
  // lies on.
  EXPECT_EQ(flour.sprite()->sortingOrder, inside ? 10 : 60);
  EXPECT_EQ(speck.sprite()->sortingOrder, inside ? 20 : 70);
  EXPECT_EQ(arrow.sprite()->color.a, inside ? 0 : 1);
}

// Each outside case puts one coordinate exactly on a bound (x 1.16 or 2.31, y 0.67 or 2.55) and
// the other well within. The inside case is 0.01 away from the left and top bounds.
INSTANTIATE_TEST_SUITE_P(Bounds, Bowl,
                         ::testing::Values(BowlCase{"left", {1.16f, 1.5f}, false},
                                           BowlCase{"right", {2.31f, 1.5f}, false},
                                           BowlCase{"bottom", {1.5f, 0.67f}, false},
                                           BowlCase{"top", {1.5f, 2.55f}, false},
                                           BowlCase{"inside", {1.17f, 2.54f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- slide

TEST_F(BehavioursTest, ASlideTurnsAfterHalfASecondAndRemovesItselfWhenItsTimeIsUp) {
  Object& flap = Thing("flap");
  auto& slide = flap.Add<SlideEffect>();
  pointer.RunFrames(1);
  // The turn waits half a second and then takes one second. At 0.45 s nothing has moved; at 0.45 +
  // 1.15 = 1.6 s it is past its end at 1.5 s.
  slide.slideEffect("z", 90, 1, 0);
  EXPECT_FALSE(SlideEffect::isSlideEffectDone);
  pointer.RunSeconds(0.45);
  EXPECT_EQ(flap.localEuler().z, 0);
  pointer.RunSeconds(1.15);
  EXPECT_FLOAT_EQ(flap.localEuler().z, 90);
  // The flag is static and shared by all slides, so it can still be read after the component has
  // removed itself; slide no longer refers to a live object here.
  EXPECT_TRUE(SlideEffect::isSlideEffectDone);
  EXPECT_EQ(flap.Get<SlideEffect>(), nullptr);
}

// ---------------------------------------------------------------- background music

TEST(BgSoundControllerTest, ASecondMusicObjectIsDestroyedAndTheFirstPlaysOn) {
  {
    // The world lives in an inner block so that it is destroyed before the last check of Instance.
    World world;
    // The loader ignores the build index: each scene brings its own music object, which is what
    // makes a second copy appear.
    world.SetSceneLoader([](World& w, int) {
      Object& music = w.CreateObject("music");
      music.AddAudio().loop = true;
      music.Add<BgSoundController>();
      return true;
    });
    world.LoadSceneNow(2);
    Object* first = world.Find("music");
    ASSERT_NE(first, nullptr);
    // Started by hand once. If the load stopped the sound or replaced the object, the playing
    // check below would fail.
    first->audio()->Play();
    world.Frame(1.0 / 60);

    world.LoadSceneNow(3);
    world.Frame(1.0 / 60);
    int copies = 0;
    for (Object* o : world.Objects()) copies += o->name() == "music";
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(world.Find("music"), first);
    EXPECT_TRUE(first->audio()->IsPlaying());
    EXPECT_EQ(BgSoundController::Instance(), first->Get<BgSoundController>());
  }
  // The static pointer has to be cleared when its object goes with the world, or a later world
  // would meet a dangling instance.
  EXPECT_EQ(BgSoundController::Instance(), nullptr);
}

// ---------------------------------------------------------------- registration

TEST(KitRegistry, SceneContentCanAttachEveryBehaviourByNameAndSetItsFields) {
  ComponentRegistry registry;
  RegisterKitClasses(registry);
  // Pairs each class name with fields that scene files may set on it. An empty list means only
  // that no field is checked here.
  const std::vector<std::pair<std::string, std::vector<std::string>>> classes{
      {"DownArrowEffect", {}}, {"UpArrowEffect", {}},   {"LeftArrowEffect", {}},
      {"RightArrowEffect", {}}, {"ButtonEffect", {}},   {"ScaleBtnEffect", {}},
      {"ArrowEffect", {}},      {"LoopRotate", {}},     {"Rotation", {}},
      {"ReadyEffect", {}},      {"BlinkEffect", {}},    {"ScrollScript", {"speed", "direction"}},
      {"bgScrollling", {"speed"}}, {"RotateAxix", {}},  {"Drag", {"screenPoint"}},
      {"DragMixIngredients", {"screenPoint"}},          {"SlideEffect", {"axis", "angle", "time", "speed"}},
      {"BgSoundController", {}}};
  for (const auto& [name, fields] : classes) {
    const ClassInfo* info = registry.Find(name);
    // A fatal check, because info is dereferenced right below.
    ASSERT_NE(info, nullptr) << name;
    ASSERT_NE(info->create, nullptr) << name;
    EXPECT_EQ(info->create()->info().name, name);
    for (const std::string& field : fields) EXPECT_NE(info->FindField(field), nullptr) << name << "." << field;
  }
}

}  // namespace
}  // namespace hangar
