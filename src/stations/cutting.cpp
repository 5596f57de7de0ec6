/*
 * Takes two metal sheets through three passes each, blows, chalk lines and cuts, as a chain of
 * short steps that name their successor by string. A pass is a loop: its In step counts a round
 * and brings the tool to rest, the addDrag step offers it to the player, and the chain waits there
 * until the drop starts the Rotate or Move step. The steps after that lead back to the In step,
 * which turns to the Out step once its rounds are used up. counter and counter2 carry the round
 * from step to step and are copied to GameManager for the drag tools.
 */
#include "stations/cutting.h"

#include "kit/uses.h"
#include "shell/game_manager.h"
#include "stations/cutting_tools.h"

namespace hangar {

namespace {

constexpr ToolRest kHammer{.tool = "hammer", .rest = {3.0164f, -2.7952f}, .comeIn = 1};
constexpr ToolRest kChalk{.tool = "pensil", .rest = {-1.109f, 0.0978f}, .comeIn = 1};
constexpr ToolRest kCutter{.tool = "cutter", .rest = {-1.619f, -0.218f}, .comeIn = 1};
// One description for both sheets: StartSwing begins this swing and HammerStop pauses it, so both
// must be given the same constant.
constexpr ToolSwing kSwing{.tool = "hammer", .sound = "hamersound", .toZ = 70, .each = 0.3, .lasts = 2.5,
                           .blowParticles = "Hit5", .blowSound = "tasksound2"};
constexpr LineWork kLines{.paths = "path", .runFor = 5, .runAfter = 0.65, .drawn = "sketch", .chalkBackIn = 0.5,
                          .cutterSound = "machinesound", .sparks = "Flare", .shake = {0.04f, 0.04f, 0.04f},
                          .shakeFor = 4.5, .shakeAfter = 0.1, .cutterBackIn = 1, .pieces = "cut", .pieceOrder = 15,
                          .pieceFallsTo = -5, .pieceFallsIn = 1, .pieceLog = "Metel Moving Down  = "};
// Each tool leaves on the side where it rests: the hammer, at x 3.0164, goes to 12.6; the chalk
// and the cutter, at negative x, go to -12.6.
constexpr float kHammerAway = 12.6f, kLineToolsAway = -12.6f;
constexpr float kSheetAway = 15;

}  // namespace

void scene2::StartStation() {
  // The In steps count up before the number is used, so starting from 0 makes the first blow and
  // the first line number 1.
  counter = 0;
  counter2 = 0;
  After(1, "Sheet1_Move_Down");
}

// ---------------------------------------------------------------- sheet 1

void scene2::Sheet1_Move_Down() {
  Log(" Sheet 1 Moving Down ");
  Move("sheet1", {.x = -0.46f, .y = 0.0168f}, 2).Then("DeParent1");
}

// Sheet 1 brings s1 to s3 with cut1 and cut2. They are released after the sheet has arrived, since
// until then they have to travel with it.
void scene2::DeParent1() { DeParent(1, 1, "HammerIn1"); }

// Runs four times: counter becomes 1, 2 and 3 and the hammer comes in each time; the fourth call
// finds no blow left, leaves 3 and continues with HammerOut1. That 3 lets sheet 2 begin at 4.
void scene2::HammerIn1() { CountBlow(3, 3, "addDrag1", "HammerOut1"); }

// The chain pauses here. HammerRotate1 is named by the hammer's drop zones and not by a step in
// this file.
void scene2::addDrag1() { OfferTool<s2_Drag1>("Arrow1", "hammer"); }

void scene2::HammerRotate1() { StartSwing(kSwing, "HammerStop1"); }
void scene2::HammerStop1() { HammerStop("HammerBack1"); }

void scene2::HammerBack1() { ToRest(kHammer, 0.5, "HammerIn1"); }

void scene2::HammerOut1() { ToolOut(" Hammer Move Out 1 ", "hammer", kHammerAway, "ChalkIn1"); }

void scene2::ChalkIn1() { CountLine(2, 0, kChalk, "addDrag2", "ChalkOut1"); }

void scene2::addDrag2() { OfferTool<s2_Drag2>("Arrow2", "pensil"); }

// counter2 is still the line ChalkIn1 counted, and it stays so until ChalkBack1 has led back
// there.
void scene2::ChalkMove1() { DrawLine(kChalk, kLines, counter2, "ChalkBack1"); }
void scene2::ChalkBack1() { ChalkDone("tasksound2", "spiral6", "ChalkIn1"); }
void scene2::ChalkOut1() { ToolOut(" Chalk Move Out 1 ", "pensil", kLineToolsAway, "DrillIn1"); }

// Leaves 2 and not 0: the lines of sheet 2 are 3 and 4, so its chalk pass has to count on from 2.
void scene2::DrillIn1() { CountLine(2, 2, kCutter, "addDrag3", "DrillOut1"); }

void scene2::addDrag3() { OfferTool<s2_Drag3>("Arrow3", "cutter"); }

void scene2::DrillMove1() { CutLine(kCutter, kLines, counter2, "DrillBack1"); }

// The cutter returns first and the piece falls afterwards; the count moves on when MetalMove1 has
// led back to DrillIn1.
void scene2::DrillBack1() { CutterBack(kCutter, kLines, "MetalMove1"); }
void scene2::MetalMove1() { PieceFalls("tasksound1", "spiral4", "DrillIn1"); }
void scene2::DrillOut1() { ToolOut("Drill 1 moving Out ", "cutter", kLineToolsAway, "Sheet1_Move_Up"); }

void scene2::Sheet1_Move_Up() {
  Log(" Sheet 1 Moving Up ");
  Move("sheet1", {.y = kSheetAway}, 2).Then("Sheet2_Move_Down");
}

// ---------------------------------------------------------------- sheet 2

void scene2::Sheet2_Move_Down() {
  Log(" Sheet 2 Moving Down ");
  Move("sheet2", {.x = 0, .y = 1.9394f}, 2).Then("DeParent2");
}

// Sheet 2 brings s4 to s6 with cut3 and cut4.
void scene2::DeParent2() { DeParent(4, 3, "HammerIn2"); }

// Counts on from the 3 that sheet 1 left: 4, 5, 6, then 0 and HammerOut2.
void scene2::HammerIn2() { CountBlow(6, 0, "addDrag12", "HammerOut2"); }

// The same tool class and arrow as on sheet 1; with the shared counter at 4 to 6 its zones lead to
// HammerRotate2 instead.
void scene2::addDrag12() { OfferTool<s2_Drag1>("Arrow1", "hammer"); }

void scene2::HammerRotate2() { StartSwing(kSwing, "HammerStop2"); }
void scene2::HammerStop2() { HammerStop("HammerBack2"); }

void scene2::HammerBack2() { ToRest(kHammer, 0.5, "HammerIn2"); }

void scene2::HammerOut2() { ToolOut(" Hammer Move Out 2 ", "hammer", kHammerAway, "ChalkIn2"); }

void scene2::ChalkIn2() { CountLine(4, 2, kChalk, "addDrag22", "ChalkOut2"); }

void scene2::addDrag22() { OfferTool<s2_Drag2>("Arrow2", "pensil"); }

void scene2::ChalkMove2() { DrawLine(kChalk, kLines, counter2, "ChalkBack2"); }
void scene2::ChalkBack2() { ChalkDone("tasksound1", "Hit4", "ChalkIn2"); }
void scene2::ChalkOut2() { ToolOut(" Chalk Move Out 2 ", "pensil", kLineToolsAway, "DrillIn2"); }

void scene2::DrillIn2() { CountLine(4, 0, kCutter, "addDrag32", "DrillOut2"); }

void scene2::addDrag32() { OfferTool<s2_Drag3>("Arrow3", "cutter"); }

void scene2::DrillMove2() { CutLine(kCutter, kLines, counter2, "DrillBack2"); }

void scene2::DrillBack2() { CutterBack(kCutter, kLines, "MetalMove2"); }
void scene2::MetalMove2() { PieceFalls("tasksound2", "spiral2", "DrillIn2"); }
void scene2::DrillOut2() { ToolOut("Drill 2 moving Out ", "cutter", kLineToolsAway, "Sheet2_Move_Up"); }

void scene2::Sheet2_Move_Up() {
  Log(" Sheet 2 Moving Up ");
  // Step20 is not in this class's step list; it is inherited from StationScript and begins the
  // closing chain.
  Move("sheet2", {.y = kSheetAway}, 2).Then("Step20");
}

// ---------------------------------------------------------------- helpers both sheets share

// Marks and pieces stop moving with their sheet: they stay where they are, under this script's object.
void scene2::DeParent(int firstMark, int firstPiece, const char* next) {
  // Three marks and two pieces belong to a sheet. One that Find does not return is skipped, and
  // the chain goes on without it.
  for (int k = firstMark; k < firstMark + 3; ++k)
    if (Object* mark = Find(Numbered("s", k))) mark->SetParent(&object());
  for (int k = firstPiece; k < firstPiece + 2; ++k)
    if (Object* piece = Find(Numbered("cut", k))) piece->SetParent(&object());
  After(0.2, next);
}

// The drag tools read the blow and the line in play from the shared counters.
void scene2::CountBlow(int last, int32_t leaves, const char* next, const char* out) {
  // True while a blow is left. Past `last` the counter is set to `leaves` and the chain continues
  // with `out`, so ToRest must not run as well, or two chains would go on at once.
  if (CountRound(counter, last, leaves, 0.5, out)) ToRest(kHammer, next);
  // Published in the same call as the count, so the drag tool attached in the next step reads the
  // new blow and not the one before.
  GameManager::Instance(world()).Counter1 = counter;
}

void scene2::CountLine(int last, int32_t leaves, const ToolRest& tool, const char* next, const char* out) {
  // The qualifier is needed: this class's own CountLine hides the inherited one.
  WorkshopScript::CountLine(counter2, last, leaves, tool, next, out);
  GameManager::Instance(world()).Counter2 = counter2;
}

// The swing is paused, not stopped; the next HammerRotate resumes it.
void scene2::HammerStop(const char* next) {
  StopSwing(kSwing);
  // HammerIn has not counted on yet, so the counter still names the blow just struck: on blow 5
  // this hides s5.
  Hide(Numbered("s", counter));
  After(0.25, next);
}

void scene2::ToolOut(const char* line, const char* tool, float x, const char* next) {
  Log(line);
  Move(tool, {.x = x}, 1).Ease(Ease::OutBounce).Then(next);
}

void scene2::ChalkDone(const char* sound, const char* particles, const char* next) {
  PlaySound(sound);
  PlayParticles(particles);
  // Takes the same line number that DrawLine was given, then continues with the ChalkIn step that
  // counts on.
  LineDrawn(kChalk, kLines, counter2, next);
}

void scene2::PieceFalls(const char* sound, const char* particles, const char* next) {
  PlaySound(sound);
  PlayParticles(particles);
  WorkshopScript::PieceFalls(kLines, counter2, next);
}

// Steps are reached through the strings given to Then, After and the drop zones. Renaming a method
// therefore means changing its entry here, those strings and, for the Rotate and Move steps, the
// zones in cutting_tools.cpp. The numbered ranges in the uses list are those the counters run
// over: 1 to 6 for s, 1 to 4 for cut, sketch and path.
HANGAR_CLASS_INFO(
    scene2,
    .steps = {HANGAR_STEP(scene2, Sheet1_Move_Down), HANGAR_STEP(scene2, DeParent1), HANGAR_STEP(scene2, HammerIn1),
              HANGAR_STEP(scene2, addDrag1),         HANGAR_STEP(scene2, HammerRotate1),
              HANGAR_STEP(scene2, HammerStop1),      HANGAR_STEP(scene2, HammerBack1),
              HANGAR_STEP(scene2, HammerOut1),       HANGAR_STEP(scene2, ChalkIn1),
              HANGAR_STEP(scene2, addDrag2),         HANGAR_STEP(scene2, ChalkMove1),
              HANGAR_STEP(scene2, ChalkBack1),       HANGAR_STEP(scene2, ChalkOut1),
              HANGAR_STEP(scene2, DrillIn1),         HANGAR_STEP(scene2, addDrag3),
              HANGAR_STEP(scene2, DrillMove1),       HANGAR_STEP(scene2, DrillBack1),
              HANGAR_STEP(scene2, MetalMove1),       HANGAR_STEP(scene2, DrillOut1),
              HANGAR_STEP(scene2, Sheet1_Move_Up),   HANGAR_STEP(scene2, Sheet2_Move_Down),
              HANGAR_STEP(scene2, DeParent2),        HANGAR_STEP(scene2, HammerIn2),
              HANGAR_STEP(scene2, addDrag12),        HANGAR_STEP(scene2, HammerRotate2),
              HANGAR_STEP(scene2, HammerStop2),      HANGAR_STEP(scene2, HammerBack2),
              HANGAR_STEP(scene2, HammerOut2),       HANGAR_STEP(scene2, ChalkIn2),
              HANGAR_STEP(scene2, addDrag22),        HANGAR_STEP(scene2, ChalkMove2),
              HANGAR_STEP(scene2, ChalkBack2),       HANGAR_STEP(scene2, ChalkOut2),
              HANGAR_STEP(scene2, DrillIn2),         HANGAR_STEP(scene2, addDrag32),
              HANGAR_STEP(scene2, DrillMove2),       HANGAR_STEP(scene2, DrillBack2),
              HANGAR_STEP(scene2, MetalMove2),       HANGAR_STEP(scene2, DrillOut2),
              HANGAR_STEP(scene2, Sheet2_Move_Up)},
    .fields = {HANGAR_FIELD(scene2, counter), HANGAR_FIELD(scene2, counter2)},
    .uses = StationUses(2, {uses::Object("sheet", 1, 2),
                            uses::Sprite("s", 1, 6),
                            uses::Sprite("cut", 1, 4),
                            uses::Sprite("sketch", 1, 4),
                            uses::Path("path", 1, 4),
                            uses::Object("hammer"),
                            uses::Object("pensil"),
                            uses::Object("cutter"),
                            uses::Sprite("Arrow1"),
                            uses::Sprite("Arrow2"),
                            uses::Sprite("Arrow3"),
                            uses::Sound("hamersound"),
                            uses::Sound("tasksound1"),
                            uses::Sound("tasksound2"),
                            uses::Sound("machinesound"),
                            uses::Particles("Hit5"),
                            uses::Particles("spiral6"),
                            uses::Particles("Hit4"),
                            uses::Particles("Flare"),
                            uses::Particles("spiral4"),
                            uses::Particles("spiral2")}),
    .base = &StationScript::Info);

}  // namespace hangar
