/*
 * Brings in three bars in turn with parts for the player to drag, and between the second and the
 * third has a screw driven in with a drill. Steps follow each other by name, but the four addDrag
 * steps schedule no successor: the chain rests there while the player works. Bar_1_Out, Bar_2_Out,
 * Drill_Shake and Bar_3_Out take it up again when they are started by name from outside the chain.
 */
#include "stations/engine.h"

#include "kit/decorations.h"
#include "kit/uses.h"
#include "shell/game_manager.h"
#include "stations/draggable_part.h"
#include "stations/engine_tools.h"

namespace hangar {

namespace {
constexpr Vec2 kBarAtWork{-3.75f, -0.66f};
// BarOut keeps the height of kBarAtWork, so a bar leaves sideways, from x -3.75 to -13.75.
constexpr float kBarGone = -13.75f;
constexpr ToolRest kDrill{.tool = "drill", .rest = {-2.36f, -1.97f}, .comeIn = 1.5};
}  // namespace

void scene10::StartStation() {
  // BarCC lives in the shared GameManager and not in this script, so it has to be cleared at each
  // start.
  GameManager::Instance(world()).BarCC = 0;
  After(1, "Bar_1_In");
}

void scene10::BarIn(const char* bar, const char* then) {
  Move(bar, {.x = kBarAtWork.x, .y = kBarAtWork.y}, 1.5).Then(then);
}

void scene10::BarOut(const char* bar, double seconds, const char* then) {
  Move(bar, {.x = kBarGone, .y = kBarAtWork.y}, seconds).Then(then);
}

void scene10::MakePartsDraggable(int first, int last) {
  // Both ends are included: (4, 6) hands over chair4 to chair6, and (7, 7) just chair7. This comes
  // after the bar's arrival, so the parts ride in with it, and before BarOut, which then moves the
  // bar alone.
  for (int k = first; k <= last; ++k) MakeDraggable<ButtonEffect, s10_Drag1>(Find(Numbered("chair", k)), object());
}

void scene10::Bar_1_In() { BarIn("bar1", "addDrag1"); }
void scene10::addDrag1() { MakePartsDraggable(1, 3); }
void scene10::Bar_1_Out() { BarOut("bar1", 1, "Bar_2_In"); }

void scene10::Bar_2_In() { BarIn("bar2", "addDrag2"); }
void scene10::addDrag2() { MakePartsDraggable(4, 6); }
void scene10::Bar_2_Out() { BarOut("bar2", 1.5, "Screw_Down"); }

void scene10::Screw_Down() { Move("screw1", {.x = -1.3499f, .y = -1.8534f}, 0.25).Then("Drill_In"); }

void scene10::Drill_In() { ToRest(kDrill, "addDrag3"); }

void scene10::addDrag3() { OfferTool<s10_Drag2>("Arrow2", "drill"); }

void scene10::Drill_Shake() {
  // Started here and stopped in Screw_Show, so the sound lasts as long as the wait between the two
  // steps.
  PlaySound("machinesound");
  Shake("drill", {0.03f, 0.03f, 0.03f}, 2.5).Delay(0.2);
  // The next step is timed by this wait and not by the end of the shake.
  After(2.5, "Screw_Show");
}

void scene10::Screw_Show() {
  StopSound("machinesound");
  // screw1, put in place by Screw_Down, gives way to ss1 within one step, so the screw does not
  // vanish in between.
  Hide("screw1");
  Show("ss1");
  After(0.15, "Drill_Back");
}

void scene10::Drill_Back() {
  PlaySound("tasksound1");
  PlayParticles("spiral1");
  // Puts the scale back to 1 whatever it was; a missing drill skips this line alone.
  if (Object* drill = Find("drill")) drill->SetLocalScale({1, 1, 1});
  ToRest(kDrill, 1, "Drill_Out");
}

// The drill leaves downwards, and bar 3 starts when that move has ended.
void scene10::Drill_Out() { Move("drill", {.y = -8.66f}, 1.5).Then("Bar_3_In"); }

void scene10::Bar_3_In() { BarIn("bar3", "addDrag4"); }
void scene10::addDrag4() { MakePartsDraggable(7, 7); }
void scene10::Bar_3_Out() { BarOut("bar3", 1.5, "Step20"); }

// The ranges match the steps: three bars, and chairs 1 to 3, 4 to 6 and 7. Another chair needs
// both a wider range here and a changed MakePartsDraggable call.
HANGAR_CLASS_INFO(scene10,
                  .steps = {HANGAR_STEP(scene10, Bar_1_In), HANGAR_STEP(scene10, addDrag1),
                            HANGAR_STEP(scene10, Bar_1_Out), HANGAR_STEP(scene10, Bar_2_In),
                            HANGAR_STEP(scene10, addDrag2), HANGAR_STEP(scene10, Bar_2_Out),
                            HANGAR_STEP(scene10, Screw_Down), HANGAR_STEP(scene10, Drill_In),
                            HANGAR_STEP(scene10, addDrag3), HANGAR_STEP(scene10, Drill_Shake),
                            HANGAR_STEP(scene10, Screw_Show), HANGAR_STEP(scene10, Drill_Back),
                            HANGAR_STEP(scene10, Drill_Out), HANGAR_STEP(scene10, Bar_3_In),
                            HANGAR_STEP(scene10, addDrag4), HANGAR_STEP(scene10, Bar_3_Out)},
                  .fields = {},
                  .uses = StationUses(10, {uses::Object("bar", 1, 3),
                                           uses::Object("chair", 1, 7),
                                           uses::Sprite("screw1"),
                                           uses::Sprite("ss1"),
                                           uses::Object("drill"),
                                           uses::Sprite("Arrow2"),
                                           uses::Sound("machinesound"),
                                           uses::Sound("tasksound1"),
                                           uses::Particles("spiral1")}),
                  .base = &StationScript::Info);

}  // namespace hangar
