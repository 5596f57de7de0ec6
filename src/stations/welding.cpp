/*
 * Runs the welding station as a chain of named steps: each step starts a move, a wait or a tool
 * offer and names the step that follows. At addDrag1, addDrag2 and addDrag3 the chain waits for
 * the player, and the drag tools carry it on by naming PartsIn, HammerRotate and spark1. The
 * panels and the seams share one counter in turn, and WelderIn copies it to
 * GameManager::WelderCount, where the welder's tool reads it.
 */
#include "stations/welding.h"

#include "kit/uses.h"
#include "shell/game_manager.h"
#include "stations/welding_tools.h"

namespace hangar {

namespace {
// s4_Drag1's traits write the same five panels out again, so the two change together.
constexpr int kPanels = 5;
// WeldSeams() must hold as many seams: a sixth round would find no arrow and no zone for its
// count, and spark1 would never follow.
constexpr int kSeams = 5;
constexpr PartsLoop kPanelsIn{.prefix = "body", .parts = kPanels, .comesTo = {-2.26f, -2.35f}, .comeIn = 1};
constexpr ToolRest kHammer{.tool = "hammer", .rest = {7.56f, -2.55f}, .comeIn = 1};
constexpr ToolRest kWelder{.tool = "welder", .rest = {2.354f, -1.64f}, .comeIn = 1};
constexpr ToolSwing kSwing{.tool = "hammer", .sound = "hamersound", .toZ = 70, .each = 0.3, .lasts = 2.5,
                           .blowParticles = "Hit5", .blowSound = "tasksound2"};
constexpr int kWeldedFrame = 1;  // a seam mark's art: the place to weld, then the bead
}  // namespace

void scene4::StartStation() {
  counter = 0;
  After(0.5, "BodyMoveDown");
}

// The body comes to its place before the first panel, since the panels' markers are on it.
void scene4::BodyMoveDown() {
  Move("body", {.x = 0.0301f, .y = 2.2349f}, 1).Delay(0.5).Then("PartsIn");
}

// Entered once from BodyMoveDown and again after each placed panel; the sixth entry finds no panel
// left and goes on to CameraMove.
void scene4::PartsIn() { BringNextPart(counter, kPanelsIn, "addDrag1", "CameraMove"); }

void scene4::addDrag1() { OfferPart<s4_Drag1>("Arrow1", kPanelsIn, counter); }

void scene4::CameraMove() {
  Move(CameraObject(), {.x = 4.8f, .y = 0}, 2).Delay(0.5).Then("HammerIn");
}

void scene4::HammerIn() { ToRest(kHammer, "addDrag2"); }

void scene4::addDrag2() { OfferTool<s4_Drag2>("Arrow2", "hammer"); }

// The hammer's tool leaves its tweens paused after a release; the swing resumes them.
void scene4::HammerRotate() { StartSwing(kSwing, "HammerStop"); }

void scene4::HammerStop() {
  StopSwing(kSwing);
  After(0.25, "HammerOut");
}

void scene4::HammerOut() { Move("hammer", {.x = 13.0164f}, 0.5).Then("CameraMove2"); }

void scene4::CameraMove2() {
  Move(CameraObject(), {.x = 0, .y = 0}, 2).Delay(0.5).Then("WelderIn");
}

// Entered with the counter at 0 from CameraMove2, then from welderBack after each seam. With the
// counter at 2 it becomes 3, and only the third seam's zone then takes the welder. After the fifth
// seam the count is cleared, so that SeamInPlay names no seam while the welder leaves.
void scene4::WelderIn() {
  if (!CountNextPart(counter, kSeams, "welderOut")) {
    GameManager::Instance(world()).WelderCount = 0;
    return;
  }
  // Set before the welder is offered, because its arrow and drop zones depend on this count.
  GameManager::Instance(world()).WelderCount = counter;
  ToRest(kWelder, "addDrag3");
}

void scene4::addDrag3() { OfferTool<s4_Drag3>("Arrow3", "welder"); }

void scene4::spark1() {
  PlayParticles("Flare");
  PlaySound("sparksound");
  After(3, "welderBack");
}

// The bead is shown before WelderIn moves the counter on, as the counter picks the mark: at 3 it
// is "seamMark3".
void scene4::welderBack() {
  StopParticles("Flare");
  StopSound("sparksound");
  ShowBead();
  ToRest(kWelder, "WelderIn");
}

// The seam just welded keeps its bead for the rest of the station. The marks are
// decoration: a scene without them welds all the same.
void scene4::ShowBead() {
  if (Object* mark = FindQuiet(Numbered("seamMark", counter)); mark && mark->sprite())
    mark->sprite()->SetFrame(kWeldedFrame);
}

void scene4::welderOut() {
  StopParticles("Flare");
  StopSound("sparksound");
  Move("welder", {.y = -8.3072f}, 1).Then("Step20");
}

// The strings given as next steps, here and in the tools' traits, name these entries; a renamed
// step must change in both places.
HANGAR_CLASS_INFO(scene4,
                  .steps = {HANGAR_STEP(scene4, BodyMoveDown), HANGAR_STEP(scene4, PartsIn),
                            HANGAR_STEP(scene4, addDrag1), HANGAR_STEP(scene4, CameraMove),
                            HANGAR_STEP(scene4, HammerIn), HANGAR_STEP(scene4, addDrag2),
                            HANGAR_STEP(scene4, HammerRotate), HANGAR_STEP(scene4, HammerStop),
                            HANGAR_STEP(scene4, HammerOut), HANGAR_STEP(scene4, CameraMove2),
                            HANGAR_STEP(scene4, WelderIn), HANGAR_STEP(scene4, addDrag3),
                            HANGAR_STEP(scene4, spark1), HANGAR_STEP(scene4, welderBack),
                            HANGAR_STEP(scene4, welderOut)},
                  .fields = {HANGAR_FIELD(scene4, counter)},
                  .uses = StationUses(4, {uses::Object("body"),
                                          uses::Object("body", 1, kPanels),
                                          uses::Object("hammer"),
                                          uses::Object("welder"),
                                          uses::Sprite("Arrow1"),
                                          uses::Sprite("Arrow2"),
                                          uses::Sprite("Arrow3"),
                                          uses::Sound("hamersound"),
                                          uses::Sound("tasksound2"),
                                          uses::Sound("sparksound"),
                                          uses::Particles("Hit5"),
                                          uses::Particles("Flare")}),
                  .base = &StationScript::Info);

}  // namespace hangar
