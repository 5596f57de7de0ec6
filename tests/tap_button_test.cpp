/*
 * Drives a TapButton with a simulated pointer, frame by frame, and checks what reaches its
 * receiver along with its scale, sprite, sounds and events. ButtonScene starts one button bound to
 * a Receiver; a test then changes fields, moves the pointer, runs frames and reads the recorded
 * calls, the sounds and the world's faults. What must be in place when the button starts goes in
 * through the configure callback, before the first frame. Tests of the start itself also use a
 * plain World, and one test loads its button from JSON, to cover the path from file to tap.
 */
#include "kit/tap_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/buttons.h"
#include "kit/kit_registry.h"
#include "platform/content.h"
#include "platform/script.h"
#include "platform/world.h"
#include "session/temp_folder.h"
#include "support/pointer_driver.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records every step the buttons call on it.
class Receiver : public Script {
  HANGAR_CLASS(Receiver)
 public:
  std::vector<std::string> calls;
  void play() { calls.push_back("play"); }
  void GolBtn() { calls.push_back("GolBtn"); }
  void SceneNumberCalling(int32_t n) { calls.push_back("SceneNumberCalling " + std::to_string(n)); }
  void BodyButton(int32_t n) { calls.push_back("BodyButton " + std::to_string(n)); }
};
// Buttons name these methods as text, as in TouchUp = "play", and the scene content test names the
// class itself in its JSON.
HANGAR_CLASS_INFO(Receiver,
                  .steps = {HANGAR_STEP(Receiver, play), HANGAR_STEP(Receiver, GolBtn),
                            HANGAR_STEP(Receiver, SceneNumberCalling), HANGAR_STEP(Receiver, BodyButton)},
                  .fields = {}, .uses = {});

ObjectRef RefTo(const Object& object) { return {object.name(), object.id()}; }

// In the order of ButtonArt's frame names, so a sprite's frame index compares directly with these.
enum Frame { kIdle, kDown, kPressed };

std::shared_ptr<Art> ButtonArt() {
  auto art = std::make_shared<Art>();
  art->frameNames = {"idle", "down", "pressed"};
  for (const auto& name : art->frameNames) art->frames[name] = {};
  return art;
}

constexpr Vec2 kOn{2, 1};    // over the button
constexpr Vec2 kOff{6, 1};   // well clear of it
// Not 1, so that a scale feedback that set an absolute scale would show: a factor of 1.1 has to
// give 1.65, not 1.1.
constexpr Vec3 kDefaultScale{1.5f, 1.5f, 1};

// A camera, a receiver and one button at (2, 1) bound to it, started.
struct ButtonScene {
  // Comes first because the pointer and the references below are built from it, and so it is also
  // destroyed last.
  World world;
  PointerDriver pointer{world};
  Object& camera = world.CreateObject("Main Camera");
  Object& receiverObject = world.CreateObject("Controller");
  Receiver& receiver = receiverObject.Add<Receiver>();
  Object& buttonObject = world.CreateObject("Button");
  TapButton& button = buttonObject.Add<TapButton>();
  std::vector<std::string> sounds;

  // `configure` runs before the first frame, so the button starts with it.
  explicit ButtonScene(const std::function<void(ButtonScene&)>& configure = {}) {
    camera.AddCamera();
    // The camera looks along z from -10, so an object with a smaller z is nearer to it; the
    // blocking test relies on that.
    camera.SetLocalPosition({0, 0, -10});
    buttonObject.SetLocalPosition({kOn.x, kOn.y, 0});
    buttonObject.SetLocalScale(kDefaultScale);
    Sprite& sprite = buttonObject.AddSprite();
    sprite.art = ButtonArt();
    buttonObject.AddCollider();
    button.targetObject = RefTo(receiverObject);
    button.TouchUp = "play";
    button.buttonDownSprite = "down";
    button.buttonUpSprite = "idle";
    button.buttonPressedSprite = "pressed";
    // Holds the scene's own address, so the scene must stay where it was built while its world
    // runs.
    world.SetEventSink([this](double, EventKind kind, const std::string& text) {
      if (kind == EventKind::Sound) sounds.push_back(text);
    });
    // Runs after the defaults, so it can override them. Fields a test sets later reach a button
    // that has already started.
    if (configure) configure(*this);
    pointer.RunFrames(1);
  }

  // The frequency serves as the clip's mark: a test reads it from the button's source to tell
  // which sound was taken up.
  ObjectRef AddSound(const char* name, float frequency) {
    Object& o = world.CreateObject(name);
    o.AddAudio().clip.frequency = frequency;
    return RefTo(o);
  }

  // Presses the button, slides off it, back on, and lets go, each stage held
  // for five frames; `afterStage` looks on after each (0 to 3).
  void PressSlideOffAndBackRelease(const std::function<void(int stage)>& afterStage = {}) {
    // The index here is the stage handed to afterStage: 0 pressed, 1 slid off, 2 back on, 3
    // released.
    const std::function<void()> stages[] = {
        [this] { pointer.Press(kOn); },
        [this] { pointer.MoveTo(kOff); },
        [this] { pointer.MoveTo(kOn); },
        [this] { pointer.Release(); },
    };
    for (int stage = 0; stage < 4; ++stage) {
      stages[stage]();
      pointer.RunFrames(5);
      if (afterStage) afterStage(stage);
    }
  }

  Vec3 scale() const { return buttonObject.localScale(); }
  int frame() const { return buttonObject.sprite()->frame; }
};

// The factor is relative to the button's own scale and applies to z as well: 1.1 stands for (1.65,
// 1.65, 1.1).
void ExpectScale(Vec3 actual, float factor) {
  EXPECT_NEAR(actual.x, kDefaultScale.x * factor, 1e-4f);
  EXPECT_NEAR(actual.y, kDefaultScale.y * factor, 1e-4f);
  EXPECT_NEAR(actual.z, kDefaultScale.z * factor, 1e-4f);
}

// ---------------------------------------------------------------- messages

TEST(TapButtonMessages, CarryObjectNumberUnlessItIsZero) {
  struct Case {
    int32_t objectNumber;
    const char* touchDown;
    const char* touchUp;
    std::vector<std::string> afterPress, afterRelease;
  };
  // A number of 0 calls the step without an argument, which suits play and GolBtn, as they take
  // none. Other numbers, negative ones too, are passed on: 5 gives "SceneNumberCalling 5".
  const Case cases[] = {
      {5, "", "SceneNumberCalling", {}, {"SceneNumberCalling 5"}},
      {0, "", "play", {}, {"play"}},
      {3, "BodyButton", "SceneNumberCalling", {"BodyButton 3"}, {"BodyButton 3", "SceneNumberCalling 3"}},
      {0, "GolBtn", "", {"GolBtn"}, {"GolBtn"}},
      {-2, "", "BodyButton", {}, {"BodyButton -2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.touchDown) + " / " + c.touchUp + " with " + std::to_string(c.objectNumber));
    ButtonScene s;
    // Set on a button that has already started, so the three fields have to be read at the tap and
    // not kept from the start.
    s.button.ObjectNumber = c.objectNumber;
    s.button.TouchDown = c.touchDown;
    s.button.TouchUp = c.touchUp;
    s.pointer.Press(kOn);
    // The step follows the scale feedback, so the frames run here let the feedback finish before
    // the calls are looked at.
    s.pointer.RunFrames(10);
    EXPECT_THAT(s.receiver.calls, ElementsAreArray(c.afterPress));
    s.pointer.Release();
    s.pointer.RunFrames(10);
    // The calls are not cleared in between, so this list holds the press's call as well:
    // "BodyButton 3" comes again before "SceneNumberCalling 3".
    EXPECT_THAT(s.receiver.calls, ElementsAreArray(c.afterRelease));
    EXPECT_THAT(s.world.faults(), IsEmpty());
  }
}

TEST(TapButtonMessages, WithoutTargetOrTouchUpTheTapCompletesSilently) {
  const std::function<void(TapButton&)> unbind[] = {
      [](TapButton& b) { b.targetObject = {}; },
      [](TapButton& b) { b.TouchUp.clear(); },
  };
  for (const auto& apply : unbind) {
    ButtonScene s;
    apply(s.button);
    s.pointer.Press(kOn);
    s.pointer.RunFrames(5);
    s.pointer.Release();
    s.pointer.RunFrames(5);
    EXPECT_THAT(s.receiver.calls, IsEmpty());
    // The pressed frame shows that the tap did complete; empty calls alone would also fit a tap
    // that was lost.
    EXPECT_EQ(s.frame(), kPressed);
    EXPECT_THAT(s.world.faults(), IsEmpty());
  }
}

TEST(TapButtonMessages, PressAndReleaseInTheSameFrameCompleteTheTap) {
  ButtonScene s;
  // Given straight to the input with no frame in between, so that the button meets the press and
  // the release together.
  s.world.input().Press(s.pointer.pointerId(), s.pointer.ScreenAt(kOn));
  s.world.input().Release(s.pointer.pointerId());
  s.pointer.RunFrames(10);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play"));
  ExpectScale(s.scale(), 1);
}

// ---------------------------------------------------------------- following the pointer

TEST(TapButtonHeld, SlidingOffAndReleasingOutsideSendsNothingAndRestoresTheScale) {
  ButtonScene s;
  s.pointer.Press(kOn);
  s.pointer.RunFrames(10);
  ExpectScale(s.scale(), 1.1f);
  s.pointer.DragTo(kOff, 0.2);
  s.pointer.RunFrames(10);
  ExpectScale(s.scale(), 1);
  // Sliding off brings back the up sprite while the finger is still down, so the release
  // afterwards has nothing left to undo.
  EXPECT_EQ(s.frame(), kIdle);
  s.pointer.Release();
  s.pointer.RunFrames(10);
  EXPECT_THAT(s.receiver.calls, IsEmpty());
  EXPECT_FALSE(s.button.buttonDown());
  ExpectScale(s.scale(), 1);

  // A cancelled tap does not wait to re-arm.
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(10);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play"));
}

TEST(TapButtonHeld, AFingerLiftedAndPutDownAgainInOneFrameEndsTheTap) {
  ButtonScene s;
  s.pointer.Press(kOn);
  s.pointer.RunFrames(10);
  // Both go in before the next frame under the same pointer id. A button that looked only at where
  // the pointer is now would take this for a slide off and drop the tap.
  s.world.input().Release(s.pointer.pointerId());
  s.world.input().Press(s.pointer.pointerId(), s.pointer.ScreenAt(kOff));
  s.pointer.RunFrames(10);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play"));  // the first touch ended over the button
}

TEST(TapButtonHeld, SlidingBackOnBeforeReleasingCompletesTheTapWithOneTouchDown) {
  ButtonScene s;
  s.button.TouchDown = "GolBtn";
  s.pointer.Press(kOn);
  s.pointer.RunFrames(5);
  s.pointer.DragTo(kOff, 0.2);
  s.pointer.RunFrames(5);
  s.pointer.DragTo(kOn, 0.2);
  s.pointer.RunFrames(5);
  ExpectScale(s.scale(), 1.1f);
  EXPECT_EQ(s.frame(), kDown);
  s.pointer.Release();
  s.pointer.RunFrames(10);
  // Coming back on scales the button up and shows its down frame again, but must not send GolBtn a
  // second time.
  EXPECT_THAT(s.receiver.calls, ElementsAre("GolBtn", "play"));
  ExpectScale(s.scale(), 1);
}

TEST(TapButtonHeld, SubscribersSeeEveryStageInOrder) {
  ButtonScene s;
  std::vector<std::string> log;
  auto record = [&log](const char* what) {
    return [&log, what](TapButton&) {
      // Runs of "auto" are folded into one entry, since that event can repeat for as long as the
      // button is held. Other events are logged each time, so a doubled "down" would still show.
      if (log.empty() || log.back() != what || std::string(what) != "auto") log.push_back(what);
    };
  };
  s.button.ButtonDownEvent.Subscribe(record("down"));
  s.button.ButtonUpEvent.Subscribe(record("up"));
  s.button.ButtonAutoFireEvent.Subscribe(record("auto"));
  const auto pressedToken = s.button.ButtonPressedEvent.Subscribe(record("pressed"));

  s.PressSlideOffAndBackRelease();
  // The button goes down twice, once for the press and once for the slide back on, and "pressed"
  // comes only after the last "up".
  EXPECT_THAT(log, ElementsAre("down", "auto", "up", "down", "auto", "up", "pressed"));

  log.clear();
  s.button.ButtonPressedEvent.Unsubscribe(pressedToken);
  // Outlasts the wait to re-arm after the first tap; without it the next tap would be ignored and
  // the log would stay empty.
  s.pointer.RunSeconds(0.5);
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(10);
  // The unsubscribed "pressed" is gone while the other subscriptions still work; a short tap
  // brings no "auto".
  EXPECT_THAT(log, ElementsAre("down", "up"));
}

TEST(TapButtonHeld, SpritesShowDownIdleAndPressedThenIdleAgain) {
  ButtonScene s;
  const Frame shown[] = {kDown, kIdle, kDown, kPressed};   // pressed, off, back on, released
  s.PressSlideOffAndBackRelease([&](int stage) { EXPECT_EQ(s.frame(), shown[stage]) << "stage " << stage; });
  // The pressed frame stays through the wait to re-arm, and idle comes back once that is over.
  s.pointer.RunSeconds(0.5);
  EXPECT_EQ(s.frame(), kIdle);
}

// The ways a button is switched off and on again, by its flag or its object's.
struct Switch {
  const char* how;
  std::function<void(ButtonScene&, bool on)> set;
};
// Shared by two tests: one switches a held button off, the other taps a button that is off and
// adds further ways to this list.
const std::vector<Switch> kOwnSwitches = {
    {"button flag", [](ButtonScene& s, bool on) { s.button.SetEnabled(on); }},
    {"object active", [](ButtonScene& s, bool on) { s.buttonObject.SetActive(on); }},
    {"collider flag", [](ButtonScene& s, bool on) { s.buttonObject.collider()->enabled = on; }},
};

TEST(TapButtonHeld, DisablingAHeldButtonDropsTheTap) {
  for (const Switch& c : kOwnSwitches) {
    SCOPED_TRACE(c.how);
    ButtonScene s;
    s.pointer.Press(kOn);
    s.pointer.RunFrames(10);
    c.set(s, false);
    s.pointer.RunFrames(10);
    // Switched on again before the release, with the pointer still over the button: if the press
    // were remembered, the release would complete the tap and "play" would be called.
    c.set(s, true);
    s.pointer.Release();
    s.pointer.RunFrames(10);
    EXPECT_THAT(s.receiver.calls, IsEmpty());
    ExpectScale(s.scale(), 1);
    EXPECT_FALSE(s.button.buttonDown());
  }
}

// ---------------------------------------------------------------- re-arming

TEST(TapButtonRearm, ASecondTapWithinThePressedWaitTimeIsIgnored) {
  ButtonScene s;
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(8);  // scale up and back down: the tap has completed
  ASSERT_THAT(s.receiver.calls, ElementsAre("play"));
  // Stays true after the finger has gone and the step was sent, until the wait to re-arm is over.
  EXPECT_TRUE(s.button.buttonDown());

  s.pointer.Tap(kOn);
  s.pointer.RunFrames(8);
  // Still the one call from the first tap, as the second was dropped and not kept for later.
  EXPECT_THAT(s.receiver.calls, ElementsAre("play"));

  s.pointer.RunSeconds(0.3);
  EXPECT_FALSE(s.button.buttonDown());
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(8);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play", "play"));
}

TEST(TapButtonRearm, AButtonSwitchedOffByItsOwnTapRearmsAtOnce) {
  ButtonScene s;
  // The handler switches the button off from inside its own event; the step of that tap must still
  // be sent.
  s.button.ButtonPressedEvent.Subscribe([](TapButton& b) { b.object().SetActive(false); });
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(8);
  ASSERT_THAT(s.receiver.calls, ElementsAre("play"));
  s.buttonObject.SetActive(true);
  // One frame and no pause, unlike the test above: the wait to re-arm must not be left hanging on
  // a button that went inactive during it.
  s.pointer.RunFrames(1);
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(8);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play", "play"));
}

// ---------------------------------------------------------------- what a press reaches

TEST(TapButtonPress, AColliderInFrontBlocksThePress) {
  struct Case {
    const char* what;
    float z;
    bool colliderEnabled;
    bool blocks;
  };
  // The camera stands at z -10, so -1 is in front of the button and 1 behind it. A panel level
  // with the button, or nearer by only 0.005, does not win the press.
  const Case cases[] = {
      {"nearer to the camera", -1, true, true},
      {"behind the button", 1, true, false},
      {"level with the button", 0, true, false},
      {"nearer but within the margin", -0.005f, true, false},
      {"nearer with its collider off", -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonScene s;
    Object& panel = s.world.CreateObject("Panel");
    panel.SetLocalPosition({kOn.x, kOn.y, c.z});
    BoxCollider& collider = panel.AddCollider();
    // Wide enough to cover the pressed point with two units to spare on each side, so depth and
    // the collider's flag alone decide the case.
    collider.size = {4, 4, 0.2f};
    collider.enabled = c.colliderEnabled;
    s.pointer.Tap(kOn);
    s.pointer.RunFrames(10);
    EXPECT_EQ(s.receiver.calls.empty(), c.blocks);
  }
}

TEST(TapButtonPress, ADisabledButtonReactsToNothingUntilEnabledAgain) {
  // A copy, so the ways added below do not reach the other test that uses the shared list.
  std::vector<Switch> switches = kOwnSwitches;
  switches.push_back({"parent active", [](ButtonScene& s, bool on) {
                        // The button's own flags stay on in this case; it is out of use only
                        // through its inactive parent, which is also its receiver.
                        s.buttonObject.SetParent(&s.receiverObject);
                        s.receiverObject.SetActive(on);
                      }});
  switches.push_back({"SetButtonEnabled with collider",
                      [](ButtonScene& s, bool on) { SetButtonEnabled(s.world, "Button", on, {.collider = true}); }});
  for (const Switch& c : switches) {
    SCOPED_TRACE(c.how);
    // The sound is there so that silence proves something: without one, the check for no sounds
    // would pass for a working button too.
    ButtonScene s([](ButtonScene& scene) { scene.button.buttonDownSound = scene.AddSound("click", 800); });
    c.set(s, false);
    s.pointer.Tap(kOn);
    s.pointer.RunFrames(10);
    EXPECT_THAT(s.receiver.calls, IsEmpty());
    ExpectScale(s.scale(), 1);
    EXPECT_EQ(s.frame(), kIdle);
    EXPECT_THAT(s.sounds, IsEmpty());
    c.set(s, true);
    s.pointer.Tap(kOn);
    s.pointer.RunFrames(10);
    EXPECT_THAT(s.receiver.calls, ElementsAre("play"));
  }
}

TEST(TapButtonStart, TakesTheNearestCameraUpItsParentsElseTheMainCamera) {
  ButtonScene s;
  Object& panning = s.world.CreateObject("Panning Camera");  // not the main camera: created later
  panning.AddCamera();
  // A child of the main camera, while the next button hangs under the panning one; the scene's own
  // button has no camera above it and falls back to the main one.
  Object& child = s.world.CreateObject("Child Button", &s.camera);
  TapButton& onMain = child.Add<TapButton>();
  Object& elsewhere = s.world.CreateObject("Other Button", &panning);
  TapButton& onOther = elsewhere.Add<TapButton>();
  s.pointer.RunFrames(1);
  EXPECT_EQ(s.button.viewCamera.id, s.camera.id());
  EXPECT_EQ(onMain.viewCamera.id, s.camera.id());
  EXPECT_EQ(onOther.viewCamera.id, panning.id());
  // The button under the second camera keeps that camera but is reported for it, and the two
  // buttons on the main camera add no fault.
  EXPECT_THAT(s.world.faults(), ElementsAre(HasSubstr("\"Other Button\": view camera \"Panning Camera\"")));
}

// ---------------------------------------------------------------- real time

TEST(TapButtonRealTime, ScaleFeedbackIsLinearInRealTimeWhileGameTimeIsPaused) {
  ButtonScene s;
  // Half a second for the whole change, so 0.25 s gives half of it: 1 + 0.1 * 0.25 / 0.5 = 1.05.
  // The 0.5 s that follow run past the end, which checks that the scale stops at 1.1.
  s.button.scaleTime = 0.5f;
  // Game time stands still from here on, as the last check confirms, so feedback that counted in
  // game time would never move.
  s.world.SetGamePaused(true);
  const double pausedAt = s.world.gameTime();
  s.pointer.Press(kOn);
  ExpectScale(s.scale(), 1);
  s.pointer.RunSeconds(0.25);
  ExpectScale(s.scale(), 1.05f);
  s.pointer.RunSeconds(0.5);
  ExpectScale(s.scale(), 1.1f);
  s.pointer.Release();
  s.pointer.RunSeconds(0.25);
  ExpectScale(s.scale(), 1.05f);
  s.pointer.RunSeconds(0.5);
  ExpectScale(s.scale(), 1);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play"));
  EXPECT_DOUBLE_EQ(s.world.gameTime(), pausedAt);
}

TEST(TapButtonRealTime, ATargetScaleOfOneLeavesTheScaleAlone) {
  ButtonScene s;
  s.button.targetScale = 1;
  s.button.TouchDown = "GolBtn";
  s.pointer.Press(kOn);
  EXPECT_THAT(s.receiver.calls, ElementsAre("GolBtn"));  // no scale to wait for
  s.pointer.Release();
  // There is no scale to bring back either, so TouchUp also arrives without further frames being
  // run.
  EXPECT_THAT(s.receiver.calls, ElementsAre("GolBtn", "play"));
  ExpectScale(s.scale(), 1);
}

// ---------------------------------------------------------------- start and parts

TEST(TapButtonStart, ResolvesSpriteNamesFromTheArt) {
  struct Case {
    const char* name;
    int32_t id;
  };
  // An empty name and a name the art lacks both give -1; a known one gives its place in
  // ButtonArt's list, such as 2 for "pressed".
  const Case cases[] = {{"pressed", kPressed}, {"idle", kIdle}, {"", -1}, {"no such frame", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain world, because ButtonScene runs its first frame in its constructor, and the name has
    // to be set before the button starts.
    World world;
    Object& o = world.CreateObject("Button");
    o.AddSprite().art = ButtonArt();
    TapButton& button = o.Add<TapButton>();
    button.buttonDownSprite = c.name;
    world.Frame(PointerDriver::kFrameTime);
    EXPECT_EQ(button.buttonDownSpriteId, c.id);
  }
}

TEST(TapButtonStart, AddsAColliderWhereThereIsNoneAndKeepsAGivenOne) {
  World world;
  Object& bare = world.CreateObject("Bare");
  bare.Add<TapButton>();
  Object& sized = world.CreateObject("Sized");
  sized.AddCollider().size = {3, 2, 1};
  sized.Add<TapButton>();
  // Colliders are added when a button starts, so the bare object has none to look at before this
  // frame.
  world.Frame(PointerDriver::kFrameTime);
  ASSERT_NE(bare.collider(), nullptr);
  // Only the depth of the added collider is pinned here; its width and height are not checked.
  EXPECT_FLOAT_EQ(bare.collider()->size.z, 0.2f);
  EXPECT_FLOAT_EQ(sized.collider()->size.x, 3);
  EXPECT_FLOAT_EQ(sized.collider()->size.z, 1);
}

TEST(TapButtonSounds, PlayTheNamedClipsOnTheButtonsOwnSource) {
  ButtonScene s([](ButtonScene& scene) {
    scene.button.buttonDownSound = scene.AddSound("click", 1000);
    scene.button.buttonUpSound = scene.AddSound("clack", 500);
    scene.button.buttonPressedSound = scene.AddSound("ding", 2000);
  });
  // The source was added when the button started, because sounds were named by then, and it stays
  // silent until a press.
  ASSERT_NE(s.buttonObject.audio(), nullptr);
  EXPECT_FALSE(s.buttonObject.audio()->IsPlaying());

  std::vector<float> played;
  // Takes over from the scene's own sink. The clip is read at the moment of the event, since one
  // source plays all three sounds and its clip changes between them.
  s.world.SetEventSink([&](double, EventKind kind, const std::string& text) {
    if (kind == EventKind::Sound && text == "Button play") played.push_back(s.buttonObject.audio()->clip.frequency);
  });
  s.PressSlideOffAndBackRelease();
  // Press, slide off, back on, release. The release plays only the pressed sound at 2000 and no up
  // sound at 500, though the up event does come on a completed tap.
  EXPECT_THAT(played, ElementsAre(1000, 500, 1000, 2000));
  EXPECT_THAT(s.world.faults(), IsEmpty());
}

TEST(TapButtonSounds, WithoutSoundsNoAudioSourceIsAdded) {
  ButtonScene s;
  EXPECT_EQ(s.buttonObject.audio(), nullptr);
}

TEST(TapButtonSounds, ASoundObjectWithoutAudioIsAContentFault) {
  ButtonScene s;
  // The controller has no audio. The tap still has to complete and send its step, with a single
  // fault that names the object.
  s.button.buttonDownSound = RefTo(s.receiverObject);
  s.pointer.Tap(kOn);
  s.pointer.RunFrames(10);
  EXPECT_THAT(s.receiver.calls, ElementsAre("play"));
  ASSERT_EQ(s.world.faults().size(), 1u);
  EXPECT_THAT(s.world.faults()[0], HasSubstr("\"Controller\""));
}

// ---------------------------------------------------------------- from scene content

TEST(TapButtonContent, ALevelButtonFromSceneContentSendsItsBuildIndex) {
  std::string error;
  const auto dir = app::TemporaryFolder::Create(error);
  ASSERT_TRUE(dir) << error;
  const std::filesystem::path file = dir->path() / "3-levels.json";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before ParseScene opens it.
  std::ofstream(file) << R"({
    "art": {"level": {"frames": {"idle": [{"rect": {}}], "down": [{"rect": {}}]}}},
    "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "camera": {}},
      {"name": "Controller", "components": [{"class": "Receiver"}]},
      {"name": "click", "audio": {"clip": {"kind": "tone", "frequency": 660, "length": 0.1}}},
      {"name": "Level5", "position": [2, 1, 0], "sprite": {"art": "level"},
       "components": [{"class": "TapButton", "fields": {
         "targetObject": "Controller", "TouchUp": "SceneNumberCalling", "ObjectNumber": 5,
         "buttonDownSprite": "down", "buttonUpSprite": "idle", "buttonDownSound": "click",
         "targetScale": 1.2, "scaleTime": 0.1, "pressedWaitTime": 0.5}}]}
    ]})";
  // The scene names TapButton and Receiver as classes, so both must be registered before it is
  // parsed.
  ComponentRegistry registry;
  RegisterKitClasses(registry);
  registry.Add<Receiver>();
  auto parsed = ParseScene(file, registry);
  // FAIL returns from the test, so the std::get below is reached only when a scene was parsed.
  if (auto* errors = std::get_if<std::vector<ContentError>>(&parsed)) FAIL() << (*errors)[0].ToString();
  const SceneContent& scene = std::get<SceneContent>(parsed);

  World world;
  // Keeps a reference to the parsed scene, which is declared before the world and so outlives it.
  // The build index is ignored: whatever number is asked for, this scene is loaded.
  world.SetSceneLoader([&scene](World& w, int) {
    Instantiate(scene, w);
    return true;
  });
  ASSERT_TRUE(world.LoadSceneNow(3));
  PointerDriver pointer(world);
  pointer.RunFrames(1);
  Object& level = *world.Find("Level5");
  // The JSON gives Level5 neither a collider nor audio; both come from the button's start in the
  // frame just run.
  ASSERT_NE(level.collider(), nullptr);
  ASSERT_NE(level.audio(), nullptr);

  pointer.Press(kOn);
  pointer.RunFrames(10);
  EXPECT_NEAR(level.localScale().x, 1.2f, 1e-4f);
  // Frame 1 is "down" by the order in the file; sorted by name it would have been 0.
  EXPECT_EQ(level.sprite()->frame, 1);
  EXPECT_FLOAT_EQ(level.audio()->clip.frequency, 660);
  pointer.Release();
  pointer.RunFrames(10);
  EXPECT_THAT(world.Find("Controller")->Get<Receiver>()->calls, ElementsAre("SceneNumberCalling 5"));
  EXPECT_THAT(world.faults(), IsEmpty());
}

// ---------------------------------------------------------------- SetButtonEnabled

TEST(SetButtonEnabled, SetsTheButtonAndOptionallyItsCollider) {
  struct Case {
    const char* how;
    bool enabled;
    std::function<void(World&)> set;
    bool buttonAfter, colliderAfter;
  };
  const Case cases[] = {
      {"off with collider", false, [](World& w) { SetButtonEnabled(w, "Button", false, {.collider = true}); }, false,
       false},
      {"off alone", false, [](World& w) { SetButtonEnabled(w, "Button", false); }, false, true},
      {"on with collider", true, [](World& w) { SetButtonEnabled(w, "Button", true, {.collider = true}); }, true, true},
      {"DisableButton with collider", false, [](World& w) { DisableButton(w, "Button", {.collider = true}); }, false,
       false},
      {"DisableButton alone", false, [](World& w) { DisableButton(w, "Button"); }, false, true},
      {"EnableButton alone", true, [](World& w) { EnableButton(w, "Button"); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ButtonScene s;
    // Starts from the opposite state, so a call that did nothing would fail. The collider starts
    // on in each case, so turning it on again is left to the next test.
    s.button.SetEnabled(!c.enabled);
    c.set(s.world);
    EXPECT_EQ(s.button.enabled(), c.buttonAfter);
    EXPECT_EQ(s.buttonObject.collider()->enabled, c.colliderAfter);
    EXPECT_THAT(s.world.faults(), IsEmpty());
  }
}

// A button switched off with its collider is hit by nothing; EnableButton with
// the collider brings both back.
TEST(SetButtonEnabled, EnablingWithTheColliderUndoesDisablingWithIt) {
  ButtonScene s;
  DisableButton(s.world, "Button", {.collider = true});
  ASSERT_FALSE(s.buttonObject.collider()->enabled);
  // Without the option the collider stays off, so the button is enabled here but still cannot be
  // hit.
  EnableButton(s.world, "Button");
  EXPECT_TRUE(s.button.enabled());
  EXPECT_FALSE(s.buttonObject.collider()->enabled) << "the tap button alone was switched";
  EnableButton(s.world, "Button", {.collider = true});
  EXPECT_TRUE(s.buttonObject.collider()->enabled);
}

TEST(SetButtonEnabled, AMissingObjectOrButtonIsOneContentFaultLine) {
  ButtonScene s;
  DisableButton(s.world, "Nowhere", {.collider = true});
  EnableButton(s.world, "Controller", {.collider = true});
  // One line for each call, though both asked for the collider as well: the missing object or
  // button is reported and the collider adds no second fault.
  EXPECT_THAT(s.world.faults(), ElementsAre(HasSubstr("\"Nowhere\""), HasSubstr("\"Controller\" has no TapButton")));
  // Asking for the collider does not create one on an object that has none.
  EXPECT_TRUE(s.receiverObject.collider() == nullptr);
}

}  // namespace
}  // namespace hangar
