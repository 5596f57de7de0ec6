/*
 * Lets the player chalk six lines on one sheet and then cut along them, as a chain of steps that
 * name their successor by string. ChalkIn1 and DrillIn1 each head a loop: they count counter2 up
 * and bring the tool in, and the next step offers it and waits. The tool's drop zones then start
 * ChalkMove1 or DrillMove1, whose followers lead back to the head. After six rounds the head turns
 * to its Out step instead.
 */
#include "stations/door_cutting.h"

#include "kit/uses.h"
#include "shell/game_manager.h"
#include "stations/door_cutting_tools.h"

namespace hangar {

namespace {

// Also bounds the loop in DeParent1 and the ranges in the uses list, so these follow a change by
// themselves; the zone table in door_cutting_tools.cpp has six rows of its own.
constexpr int kLines = 6;
constexpr ToolRest kChalk{.tool = "pensil", .rest = {-3.86f, 0.1645f}, .comeIn = 1};
constexpr ToolRest kCutter{.tool = "cutter", .rest = {-4.26f, -0.3f}, .comeIn = 1};
constexpr LineWork kWork{.paths = "path", .runFor = 5, .runAfter = 0.65, .drawn = "sketch", .chalkBackIn = 0.5,
                         .cutterSound = "machinesound", .sparks = "Flare", .shake = {0.04f, 0.04f, 0.04f},
                         .shakeFor = 4.5, .shakeAfter = 0.1, .cutterBackIn = 1, .pieces = "cut", .pieceOrder = 15,
                         .pieceFallsTo = -5, .pieceFallsIn = 1, .pieceLog = "Metel Moving Down  = "};
constexpr float kToolsAway = -12.6f;

}  // namespace

void scene3::StartStation() {
  counter = 0;
  counter2 = 0;
  After(1, "Sheet1_Move_Down");
}

// The drag tools read the line in play from the shared counter.
void scene3::CountLine(const ToolRest& tool, const char* next, const char* out) {
  // Gives 1 to 6; the seventh call leaves 0 and continues with `out`, so the cutter pass counts
  // from 1 again. The qualifier reaches the inherited CountLine, which this one hides.
  WorkshopScript::CountLine(counter2, kLines, 0, tool, next, out);
  // Has to follow the count, or the tool attached next would use the zone of the line before.
  GameManager::Instance(world()).Counter2 = counter2;
}

void scene3::Sheet1_Move_Down() {
  Log(" Sheet 1 Moving Down ");
  Move("sheet1", {.x = 0, .y = -1.3f}, 2).Then("DeParent1");
}

// The pieces stop moving with the sheet: they stay where they are, under this script's object.
void scene3::DeParent1() {
  // Waits until the sheet is down, because the pieces ride in on it; from here on the sheet can
  // leave without taking them along.
  for (int k = 1; k <= kLines; ++k)
    if (Object* piece = Find(Numbered("cut", k))) piece->SetParent(&object());
  After(0.2, "ChalkIn1");
}

void scene3::ChalkIn1() { CountLine(kChalk, "addDrag2", "ChalkOut1"); }

// The chain pauses here: ChalkMove1 is named by the chalk's drop zones and not by a step in this
// file.
void scene3::addDrag2() { OfferTool<s3_Drag2>("Arrow1", "pensil"); }

// All six lines use this one step; counter2 selects the path, so 4 means path4.
void scene3::ChalkMove1() { DrawLine(kChalk, kWork, counter2, "ChalkBack1"); }

void scene3::ChalkBack1() {
  PlaySound("tasksound");
  PlayParticles("spiral1");
  LineDrawn(kChalk, kWork, counter2, "ChalkIn1");
}

void scene3::ChalkOut1() {
  Log(" Chalk Move Out 1 ");
  Move("pensil", {.x = kToolsAway}, 1).Ease(Ease::OutBounce).Then("DrillIn1");
}

void scene3::DrillIn1() { CountLine(kCutter, "addDrag3", "DrillOut1"); }

void scene3::addDrag3() { OfferTool<s3_Drag3>("Arrow2", "cutter"); }

void scene3::DrillMove1() { CutLine(kCutter, kWork, counter2, "DrillBack1"); }

// The cutter returns before the piece falls, and DrillIn1 counts on after that, so counter2 still
// names the right piece in MetalMove1.
void scene3::DrillBack1() { CutterBack(kCutter, kWork, "MetalMove1"); }

void scene3::MetalMove1() {
  PlaySound("tasksound2");
  PlayParticles("Hit2");
  PieceFalls(kWork, counter2, "DrillIn1");
}

void scene3::DrillOut1() {
  Log("Drill 1 moving Out ");
  Move("cutter", {.x = kToolsAway}, 1).Ease(Ease::OutBounce).Then("Sheet1_Move_Up");
}

void scene3::Sheet1_Move_Up() {
  Log(" Sheet 1 Moving Up ");
  // Step20 is inherited from StationScript and begins the closing chain.
  Move("sheet1", {.y = 7}, 2).Then("Step20");
}

// ChalkMove1 and DrillMove1 are also named in door_cutting_tools.cpp, so a rename has to reach the
// method, this list and the strings there.
HANGAR_CLASS_INFO(scene3,
                  .steps = {HANGAR_STEP(scene3, Sheet1_Move_Down), HANGAR_STEP(scene3, DeParent1),
                            HANGAR_STEP(scene3, ChalkIn1), HANGAR_STEP(scene3, addDrag2),
                            HANGAR_STEP(scene3, ChalkMove1), HANGAR_STEP(scene3, ChalkBack1),
                            HANGAR_STEP(scene3, ChalkOut1), HANGAR_STEP(scene3, DrillIn1),
                            HANGAR_STEP(scene3, addDrag3), HANGAR_STEP(scene3, DrillMove1),
                            HANGAR_STEP(scene3, DrillBack1), HANGAR_STEP(scene3, MetalMove1),
                            HANGAR_STEP(scene3, DrillOut1), HANGAR_STEP(scene3, Sheet1_Move_Up)},
                  .fields = {HANGAR_FIELD(scene3, counter), HANGAR_FIELD(scene3, counter2)},
                  .uses = StationUses(3, {uses::Object("sheet1"),
                                          uses::Sprite("cut", 1, kLines),
                                          uses::Sprite("sketch", 1, kLines),
                                          uses::Path("path", 1, kLines),
                                          uses::Object("pensil"),
                                          uses::Object("cutter"),
                                          uses::Sprite("Arrow1"),
                                          uses::Sprite("Arrow2"),
                                          uses::Sound("tasksound"),
                                          uses::Sound("tasksound2"),
                                          uses::Sound("machinesound"),
                                          uses::Particles("spiral1"),
                                          uses::Particles("Flare"),
                                          uses::Particles("Hit2")}),
                  .base = &StationScript::Info);

}  // namespace hangar
