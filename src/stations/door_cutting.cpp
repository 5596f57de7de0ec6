#include "stations/door_cutting.h"

#include <string>

#include "shell/game_manager.h"
#include "stations/door_cutting_tools.h"

namespace hangar {

namespace {

constexpr int kLines = 6;
constexpr Vec2 kChalkRest{-3.86f, 0.1645f};
constexpr Vec2 kCutterRest{-4.26f, -0.3f};
constexpr float kToolsAway = -12.6f;
constexpr float kPieceFallsTo = -5;
constexpr int kPieceOrder = 15;   // a falling piece is drawn over the sheet
constexpr double kWorkTime = 5, kWorkDelay = 0.65;

}  // namespace

void scene3::StartStation() {
  counter = 0;
  counter2 = 0;
  After(1, "Sheet1_Move_Down");
}

void scene3::CountLine(const char* tool, Vec2 rest, const char* next, const char* out) {
  ++counter2;
  if (counter2 > kLines) {
    counter2 = 0;
    GameManager::Instance(world()).Counter2 = 0;
    After(0.5, out);
    return;
  }
  GameManager::Instance(world()).Counter2 = counter2;
  Move(tool, {.x = rest.x, .y = rest.y}, 1).Ease(Ease::Linear).Then(next);
}

void scene3::Sheet1_Move_Down() {
  Log(" Sheet 1 Moving Down ");
  Move("sheet1", {.x = 0, .y = -1.3f}, 2).Ease(Ease::Linear).Then("DeParent1");
}

// The pieces stop moving with the sheet: they stay where they are, under this script's object.
void scene3::DeParent1() {
  for (int k = 1; k <= kLines; ++k)
    if (Object* piece = Find(Numbered("cut", k))) piece->SetParent(&object());
  After(0.2, "ChalkIn1");
}

void scene3::ChalkIn1() { CountLine("pensil", kChalkRest, "addDrag2", "ChalkOut1"); }

void scene3::addDrag2() {
  Show("Arrow1");
  if (Object* chalk = Find("pensil")) chalk->Add<s3_Drag2>();
}

void scene3::ChalkMove1() {
  MovePath("pensil", Numbered("path", counter2), kWorkTime).Delay(kWorkDelay).Ease(Ease::Linear).Then("ChalkBack1");
}

void scene3::ChalkBack1() {
  PlaySound("tasksound");
  PlayParticles("spiral1");
  Show(Numbered("sketch", counter2));
  Move("pensil", {.x = kChalkRest.x, .y = kChalkRest.y}, 0.5).Ease(Ease::Linear).Then("ChalkIn1");
}

void scene3::ChalkOut1() {
  Log(" Chalk Move Out 1 ");
  Move("pensil", {.x = kToolsAway}, 1).Ease(Ease::OutBounce).Then("DrillIn1");
}

void scene3::DrillIn1() { CountLine("cutter", kCutterRest, "addDrag3", "DrillOut1"); }

void scene3::addDrag3() {
  Show("Arrow2");
  if (Object* cutter = Find("cutter")) cutter->Add<s3_Drag3>();
}

void scene3::DrillMove1() {
  PlaySound("machinesound");
  PlayParticles("Flare");
  Shake("cutter", {0.04f, 0.04f, 0.04f}, 4.5).Delay(0.1);
  MovePath("cutter", Numbered("path", counter2), kWorkTime).Delay(kWorkDelay).Ease(Ease::Linear).Then("DrillBack1");
}

void scene3::DrillBack1() {
  StopSound("machinesound");
  StopParticles("Flare");
  Move("cutter", {.x = kCutterRest.x, .y = kCutterRest.y}, 1).Ease(Ease::Linear).Then("MetalMove1");
}

void scene3::MetalMove1() {
  PlaySound("tasksound2");
  PlayParticles("Hit2");
  Log("Metel Moving Down  = " + std::to_string(counter2));
  Object* piece = Find(Numbered("cut", counter2));
  if (!piece) return;
  if (piece->sprite()) piece->sprite()->sortingOrder = kPieceOrder;
  piece->SetParent(&object());
  Move(piece, {.y = kPieceFallsTo}, 1).Ease(Ease::Linear).Then("DrillIn1");
}

void scene3::DrillOut1() {
  Log("Drill 1 moving Out ");
  Move("cutter", {.x = kToolsAway}, 1).Ease(Ease::OutBounce).Then("Sheet1_Move_Up");
}

void scene3::Sheet1_Move_Up() {
  Log(" Sheet 1 Moving Up ");
  Move("sheet1", {.y = 7}, 2).Ease(Ease::Linear).Then("Step20");
}

HANGAR_CLASS_INFO(scene3,
                  .steps = {HANGAR_STEP(scene3, Sheet1_Move_Down), HANGAR_STEP(scene3, DeParent1),
                            HANGAR_STEP(scene3, ChalkIn1), HANGAR_STEP(scene3, addDrag2),
                            HANGAR_STEP(scene3, ChalkMove1), HANGAR_STEP(scene3, ChalkBack1),
                            HANGAR_STEP(scene3, ChalkOut1), HANGAR_STEP(scene3, DrillIn1),
                            HANGAR_STEP(scene3, addDrag3), HANGAR_STEP(scene3, DrillMove1),
                            HANGAR_STEP(scene3, DrillBack1), HANGAR_STEP(scene3, MetalMove1),
                            HANGAR_STEP(scene3, DrillOut1), HANGAR_STEP(scene3, Sheet1_Move_Up)},
                  .fields = {HANGAR_FIELD(scene3, counter), HANGAR_FIELD(scene3, counter2)},
                  .uses = StationUses(3, {{"sheet1"},
                                          {"cut", 1, kLines},
                                          {"sketch", 1, kLines},
                                          {"path", 1, kLines},
                                          {"pensil"},
                                          {"cutter"},
                                          {"Arrow1"},
                                          {"Arrow2"},
                                          {"tasksound"},
                                          {"tasksound2"},
                                          {"machinesound"},
                                          {"spiral1"},
                                          {"Flare"},
                                          {"Hit2"}}),
                  .base = &StationScript::Info);

}  // namespace hangar
