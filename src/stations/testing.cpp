/*
 * Plays the test of the finished airplane as one long chain of named steps. Each button tap starts
 * a stretch of the chain, and the tween or delay at the end of a stretch names the step that
 * follows. Dragging the engines interrupts it, and the drag tool has to carry it on. In the last
 * part two objects stand for the man, "man" walking and "man2" working, and the steps swap them at
 * the stops. The final walk leads into the shared closing chain.
 */
#include "stations/testing.h"

#include "kit/buttons.h"
#include "kit/decorations.h"
#include "kit/uses.h"
#include "stations/draggable_part.h"
#include "stations/testing_tools.h"

namespace hangar {

namespace {
// Both lifter moves use this height, so it travels level between x = -1.98 and x = -10.
constexpr float kLifterY = 0.05f;
constexpr double kSpraying = 2.5;
}  // namespace

void scene11::StartStation() {
  counter = 0;
  // The buttons start without reaction, colliders included, and ShowButton turns each one on when
  // its turn comes.
  for (const char* button : {"LiftBtn", "StartBtn", "MoveBtn"}) DisableButton(world(), button, {.collider = true});
  After(0.5, "LiftBtnShow");
}

void scene11::ShowButton(const char* name) {
  Show(name);
  EnableButton(world(), name, {.collider = true});
}

// A tapped button goes away and reacts to nothing more.
void scene11::TakeButton(const char* name) {
  Hide(name);
  DisableButton(world(), name, {.collider = true});
}

void scene11::LiftBtnShow() { ShowButton("LiftBtn"); }

void scene11::LiftButton() {
  TakeButton("LiftBtn");
  PlayParticles("Hit2");
  LiftMoveIn();
}

void scene11::LiftMoveIn() { Move("lifter", {.x = -1.98f, .y = kLifterY}, 0.25).Then("addDrag1"); }

// The chain pauses here: nothing in this class schedules addDrag2 or LiftMoveOut, which follow
// from the engines being placed.
void scene11::addDrag1() { MakeDraggable<ScaleBtnEffect, s11_Drag1>(Find("engine1"), object()); }
void scene11::addDrag2() { MakeDraggable<ScaleBtnEffect, s11_Drag1>(Find("engine2"), object()); }

void scene11::LiftMoveOut() { Move("lifter", {.x = -10, .y = kLifterY}, 0.25).Then("StartBtnShow"); }

void scene11::StartBtnShow() { ShowButton("StartBtn"); }

void scene11::StartButton() {
  TakeButton("StartBtn");
  PlayParticles("Hit5");
  PlayParticles("Steam");
  After(1, "MoveBtnShow");
}

void scene11::MoveBtnShow() { ShowButton("MoveBtn"); }

void scene11::MoveButton() {
  TakeButton("MoveBtn");
  PlayParticles("Hit2");
  // The rocking has no end of its own in this chain; ManIn pauses it about 2 seconds later.
  Rotate("body4", {.z = -4}, 1).Delay(0.1).Loop(LoopMode::PingPong);
  After(2, "ManIn");
}

// Both walkers move together; the man's move, 0.1 s longer, leads on.
void scene11::Walk(Vec2 machineTo, Vec2 manTo, const char* then) {
  Move("machine", {.x = machineTo.x, .y = machineTo.y}, 2.5);
  Move("man", {.x = manTo.x, .y = manTo.y}, 2.6).Then(then);
}

void scene11::Walking() {
  Show("man");
  Hide("man2");
}

void scene11::AtWork() {
  Hide("man");
  Show("man2");
}

void scene11::ManIn() {
  if (Object* body = Find("body4")) {
    // The rocking tween must be paused before the angle is set, or its next update would overwrite
    // the fixed tilt of 3.72 degrees. If the body is not found, the man still walks in.
    PauseTweens(*body);
    body->SetLocalEuler({0, 0, 3.72f});
  }
  Walk({-1.7f, -1.9369f}, {-2.89f, -1.6767f}, "Fill1");
  PlayAnimation("man");
}

void scene11::Fill1() {
  StopAnimation("man");
  AtWork();
  PlaySound("spraysound");
  // The sound has no stop here; the step named for 2.5 seconds later begins by stopping it. The
  // other two stops work the same way.
  After(kSpraying, "ManMove2");
}

void scene11::ManMove2() {
  StopSound("spraysound");
  // Just the machine moves, from x = -1.7 to -1.23. The working figure stays where it is, which is
  // why Fill2 does not swap the figures.
  Move("machine", {.x = -1.23f, .y = -1.9369f}, 2).Then("Fill2");
}

void scene11::Fill2() {
  StopAnimation("man");
  PlaySound("spraysound");
  After(kSpraying, "ManMove3");
}

void scene11::ManMove3() {
  StopSound("spraysound");
  // The walking figure was hidden during the first two stops and has to be shown again before it
  // moves; it sets off from where the first walk left it, at x = -2.89.
  Walking();
  Walk({1.8992f, -1.785f}, {0.6899f, -1.8664f}, "Fill3");
  PlayAnimation("man");
}

void scene11::Fill3() {
  AtWork();
  StopAnimation("man");
  PlaySound("spraysound");
  After(kSpraying, "ManMove4");
}

void scene11::ManMove4() {
  StopSound("spraysound");
  Walking();
  PlayAnimation("man");
  // Step20 comes from StationScript, so the station's own chain ends when the man arrives at x =
  // 5.37.
  Walk({5.75f, -1.785f}, {5.37f, -1.8664f}, "Step20");
}

// The last walk leaves the man's animation running, since no further stop follows it. Step20 calls
// this hook before the celebration is scheduled.
void scene11::BeforeClosingLine() { StopAnimation("man"); }

// Steps are listed because After, Then or the buttons reach them by name. Helpers such as Walk and
// AtWork are called directly and need no entry.
HANGAR_CLASS_INFO(scene11,
                  .steps = {HANGAR_STEP(scene11, LiftBtnShow), HANGAR_STEP(scene11, LiftButton),
                            HANGAR_STEP(scene11, LiftMoveIn), HANGAR_STEP(scene11, addDrag1),
                            HANGAR_STEP(scene11, addDrag2), HANGAR_STEP(scene11, LiftMoveOut),
                            HANGAR_STEP(scene11, StartBtnShow), HANGAR_STEP(scene11, StartButton),
                            HANGAR_STEP(scene11, MoveBtnShow), HANGAR_STEP(scene11, MoveButton),
                            HANGAR_STEP(scene11, ManIn), HANGAR_STEP(scene11, Fill1),
                            HANGAR_STEP(scene11, ManMove2), HANGAR_STEP(scene11, Fill2),
                            HANGAR_STEP(scene11, ManMove3), HANGAR_STEP(scene11, Fill3),
                            HANGAR_STEP(scene11, ManMove4)},
                  .fields = {HANGAR_FIELD(scene11, counter)},
                  .uses = StationUses(11, {uses::Button("LiftBtn").With(Part::Sprite),
                                           uses::Button("StartBtn").With(Part::Sprite),
                                           uses::Button("MoveBtn").With(Part::Sprite),
                                           uses::Object("lifter"),
                                           uses::Object("engine", 1, 2),
                                           uses::Object("body4"),
                                           uses::Object("machine"),
                                           uses::Animation("man").With(Part::Sprite),
                                           uses::Sprite("man2"),
                                           uses::Sound("spraysound"),
                                           uses::Particles("Hit2"),
                                           uses::Particles("Hit5"),
                                           uses::Particles("Steam")}),
                  .base = &StationScript::Info);

}  // namespace hangar
