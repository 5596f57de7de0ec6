#include "stations/cutting.h"

#include <string>

#include "shell/game_manager.h"
#include "stations/cutting_tools.h"

namespace hangar {

namespace {

constexpr Vec2 kHammerRest{3.0164f, -2.7952f};
constexpr Vec2 kChalkRest{-1.109f, 0.0978f};
constexpr Vec2 kCutterRest{-1.619f, -0.218f};
constexpr float kHammerAway = 12.6f, kLineToolsAway = -12.6f;
constexpr float kSheetAway = 15, kPieceFallsTo = -5;
constexpr int kPieceOrder = 15;   // a falling piece is drawn over the sheet
constexpr double kWorkTime = 5, kWorkDelay = 0.65;
constexpr Vec3 kCutterShake{0.04f, 0.04f, 0.04f};


}  // namespace

void scene2::StartStation() {
  counter = 0;
  counter2 = 0;
  After(1, "Sheet1_Move_Down");
}

// ---------------------------------------------------------------- sheet 1

void scene2::Sheet1_Move_Down() {
  Log(" Sheet 1 Moving Down ");
  Move("sheet1", {.x = -0.46f, .y = 0.0168f}, 2).Ease(Ease::Linear).Then("DeParent1");
}

void scene2::DeParent1() { DeParent(1, 1, "HammerIn1"); }

void scene2::HammerIn1() { CountBlow(3, 3, "addDrag1", "HammerOut1"); }

void scene2::addDrag1() {
  Show("Arrow1");
  if (Object* hammer = Find("hammer")) hammer->Add<s2_Drag1>();
}

void scene2::HammerRotate1() { HammerRotate("HammerStop1"); }
void scene2::HammerStop1() { HammerStop("HammerBack1"); }

void scene2::HammerBack1() {
  Move("hammer", {.x = kHammerRest.x, .y = kHammerRest.y}, 0.5).Ease(Ease::Linear).Then("HammerIn1");
}

void scene2::HammerOut1() { ToolOut(" Hammer Move Out 1 ", "hammer", kHammerAway, "ChalkIn1"); }

void scene2::ChalkIn1() { CountLine(2, 0, "pensil", kChalkRest, "addDrag2", "ChalkOut1"); }

void scene2::addDrag2() {
  Show("Arrow2");
  if (Object* chalk = Find("pensil")) chalk->Add<s2_Drag2>();
}

void scene2::ChalkMove1() { ChalkAlong("ChalkBack1"); }
void scene2::ChalkBack1() { ChalkDone("tasksound2", "spiral6", "ChalkIn1"); }
void scene2::ChalkOut1() { ToolOut(" Chalk Move Out 1 ", "pensil", kLineToolsAway, "DrillIn1"); }

void scene2::DrillIn1() { CountLine(2, 2, "cutter", kCutterRest, "addDrag3", "DrillOut1"); }

void scene2::addDrag3() {
  Show("Arrow3");
  if (Object* cutter = Find("cutter")) cutter->Add<s2_Drag3>();
}

void scene2::DrillMove1() {
  PlaySound("machinesound");
  PlayParticles("Flare");
  Shake("cutter", kCutterShake, 4.5).Delay(0.1);
  CutAlong("DrillBack1");
}

void scene2::DrillBack1() { CutterBack("MetalMove1"); }
void scene2::MetalMove1() { PieceFalls("tasksound1", "spiral4", "DrillIn1"); }
void scene2::DrillOut1() { ToolOut("Drill 1 moving Out ", "cutter", kLineToolsAway, "Sheet1_Move_Up"); }

void scene2::Sheet1_Move_Up() {
  Log(" Sheet 1 Moving Up ");
  Move("sheet1", {.y = kSheetAway}, 2).Ease(Ease::Linear).Then("Sheet2_Move_Down");
}

// ---------------------------------------------------------------- sheet 2

void scene2::Sheet2_Move_Down() {
  Log(" Sheet 2 Moving Down ");
  Move("sheet2", {.x = 0, .y = 1.9394f}, 2).Ease(Ease::Linear).Then("DeParent2");
}

void scene2::DeParent2() { DeParent(4, 3, "HammerIn2"); }

void scene2::HammerIn2() { CountBlow(6, 0, "addDrag12", "HammerOut2"); }

void scene2::addDrag12() {
  Show("Arrow1");
  if (Object* hammer = Find("hammer")) hammer->Add<s2_Drag1>();
}

void scene2::HammerRotate2() { HammerRotate("HammerStop2"); }
void scene2::HammerStop2() { HammerStop("HammerBack2"); }

void scene2::HammerBack2() {
  Move("hammer", {.x = kHammerRest.x, .y = kHammerRest.y}, 0.5).Ease(Ease::Linear).Then("HammerIn2");
}

void scene2::HammerOut2() { ToolOut(" Hammer Move Out 2 ", "hammer", kHammerAway, "ChalkIn2"); }

void scene2::ChalkIn2() { CountLine(4, 2, "pensil", kChalkRest, "addDrag22", "ChalkOut2"); }

void scene2::addDrag22() {
  Show("Arrow2");
  if (Object* chalk = Find("pensil")) chalk->Add<s2_Drag2>();
}

void scene2::ChalkMove2() { ChalkAlong("ChalkBack2"); }
void scene2::ChalkBack2() { ChalkDone("tasksound1", "Hit4", "ChalkIn2"); }
void scene2::ChalkOut2() { ToolOut(" Chalk Move Out 2 ", "pensil", kLineToolsAway, "DrillIn2"); }

void scene2::DrillIn2() { CountLine(4, 0, "cutter", kCutterRest, "addDrag32", "DrillOut2"); }

void scene2::addDrag32() {
  Show("Arrow3");
  if (Object* cutter = Find("cutter")) cutter->Add<s2_Drag3>();
}

void scene2::DrillMove2() {
  Shake("cutter", kCutterShake, 4.5).Delay(0.1);
  PlaySound("machinesound");
  PlayParticles("Flare");
  CutAlong("DrillBack2");
}

void scene2::DrillBack2() { CutterBack("MetalMove2"); }
void scene2::MetalMove2() { PieceFalls("tasksound2", "spiral2", "DrillIn2"); }
void scene2::DrillOut2() { ToolOut("Drill 2 moving Out ", "cutter", kLineToolsAway, "Sheet2_Move_Up"); }

void scene2::Sheet2_Move_Up() {
  Log(" Sheet 2 Moving Up ");
  Move("sheet2", {.y = kSheetAway}, 2).Ease(Ease::Linear).Then("Step20");
}

// ---------------------------------------------------------------- helpers both sheets share

// Marks and pieces stop moving with their sheet: they stay where they are, under this script's object.
void scene2::DeParent(int firstMark, int firstPiece, const char* next) {
  for (int k = firstMark; k < firstMark + 3; ++k)
    if (Object* mark = Find(Numbered("s", k))) mark->SetParent(&object());
  for (int k = firstPiece; k < firstPiece + 2; ++k)
    if (Object* piece = Find(Numbered("cut", k))) piece->SetParent(&object());
  After(0.2, next);
}

// Counts a blow and brings the hammer in; past `last`, `counter` becomes
// `leaves` and the hammer leaves 0.5 s later without moving first.
void scene2::CountBlow(int last, int32_t leaves, const char* next, const char* out) {
  ++counter;
  if (counter > last) {
    counter = leaves;
    GameManager::Instance(world()).Counter1 = leaves;
    After(0.5, out);
    return;
  }
  GameManager::Instance(world()).Counter1 = counter;
  Move("hammer", {.x = kHammerRest.x, .y = kHammerRest.y}, 1).Ease(Ease::Linear).Then(next);
}

// The same for a chalk line or a cut, with `counter2`.
void scene2::CountLine(int last, int32_t leaves, const char* tool, Vec2 rest, const char* next, const char* out) {
  ++counter2;
  if (counter2 > last) {
    counter2 = leaves;
    GameManager::Instance(world()).Counter2 = leaves;
    After(0.5, out);
    return;
  }
  GameManager::Instance(world()).Counter2 = counter2;
  Move(tool, {.x = rest.x, .y = rest.y}, 1).Ease(Ease::Linear).Then(next);
}

// The hammer's tweens, paused since the last blow, run again under a new swing.
void scene2::HammerRotate(const char* next) {
  PlaySound("hamersound");
  if (Object* hammer = Find("hammer")) world().tweens().Resume(*hammer);
  Rotate("hammer", {.z = 70}, 0.3).Ease(Ease::Linear).Loop(LoopMode::PingPong);
  After(2.5, next);
}

// The swing is paused, not stopped; the next HammerRotate resumes it.
void scene2::HammerStop(const char* next) {
  PlayParticles("Hit5");
  PlaySound("tasksound2");
  StopSound("hamersound");
  Hide(Numbered("s", counter));
  if (Object* hammer = Find("hammer")) {
    world().tweens().Pause(*hammer);
    hammer->SetLocalEuler({0, 0, 0});
  }
  After(0.25, next);
}

void scene2::ToolOut(const char* line, const char* tool, float x, const char* next) {
  Log(line);
  Move(tool, {.x = x}, 1).Ease(Ease::OutBounce).Then(next);
}

void scene2::ChalkAlong(const char* next) {
  MovePath("pensil", Numbered("path", counter2), kWorkTime).Delay(kWorkDelay).Ease(Ease::Linear).Then(next);
}

void scene2::ChalkDone(const char* sound, const char* particles, const char* next) {
  PlaySound(sound);
  PlayParticles(particles);
  Show(Numbered("sketch", counter2));
  Move("pensil", {.x = kChalkRest.x, .y = kChalkRest.y}, 0.5).Ease(Ease::Linear).Then(next);
}

void scene2::CutAlong(const char* next) {
  MovePath("cutter", Numbered("path", counter2), kWorkTime).Delay(kWorkDelay).Ease(Ease::Linear).Then(next);
}

void scene2::CutterBack(const char* next) {
  StopSound("machinesound");
  StopParticles("Flare");
  Move("cutter", {.x = kCutterRest.x, .y = kCutterRest.y}, 1).Ease(Ease::Linear).Then(next);
}

void scene2::PieceFalls(const char* sound, const char* particles, const char* next) {
  PlaySound(sound);
  PlayParticles(particles);
  Log("Metel Moving Down  = " + std::to_string(counter2));
  Object* piece = Find(Numbered("cut", counter2));
  if (!piece) return;
  if (piece->sprite()) piece->sprite()->sortingOrder = kPieceOrder;
  piece->SetParent(&object());
  Move(piece, {.y = kPieceFallsTo}, 1).Ease(Ease::Linear).Then(next);
}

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
    .uses = StationUses(2, {{"sheet", 1, 2},
                            {"s", 1, 6},
                            {"cut", 1, 4},
                            {"sketch", 1, 4},
                            {"path", 1, 4},
                            {"hammer"},
                            {"pensil"},
                            {"cutter"},
                            {"Arrow1"},
                            {"Arrow2"},
                            {"Arrow3"},
                            {"hamersound"},
                            {"tasksound1"},
                            {"tasksound2"},
                            {"machinesound"},
                            {"Hit5"},
                            {"spiral6"},
                            {"Hit4"},
                            {"Flare"},
                            {"spiral4"},
                            {"spiral2"}}),
    .base = &StationScript::Info);

}  // namespace hangar
