#include "stations/welding.h"

#include "shell/game_manager.h"
#include "stations/welding_tools.h"

namespace hangar {

namespace {
constexpr int kPanels = 5;
constexpr int kSeams = 5;
constexpr Vec2 kWelderRest{2.354f, -1.64f};
}  // namespace

void scene4::StartStation() {
  counter = 0;
  After(0.5, "BodyMoveDown");
}

Object* scene4::Panel() const { return Find(Numbered("body", counter)); }

void scene4::BodyMoveDown() {
  Move("body", {.x = 0.0301f, .y = 2.2349f}, 1).Delay(0.5).Ease(Ease::Linear).Then("PartsIn");
}

void scene4::PartsIn() {
  if (!CountNextPart(counter, kPanels, "CameraMove")) return;
  Move(Panel(), {.x = -2.26f, .y = -2.35f}, 1).Ease(Ease::Linear).Then("addDrag1");
}

void scene4::addDrag1() { OfferTool<s4_Drag1>("Arrow1", Numbered("body", counter)); }

void scene4::CameraMove() {
  Move(CameraObject(), {.x = 4.8f, .y = 0}, 2).Delay(0.5).Ease(Ease::Linear).Then("HammerIn");
}

void scene4::HammerIn() { Move("hammer", {.x = 7.56f, .y = -2.55f}, 1).Ease(Ease::Linear).Then("addDrag2"); }

void scene4::addDrag2() { OfferTool<s4_Drag2>("Arrow2", "hammer"); }

void scene4::HammerRotate() {
  PlaySound("hamersound");
  Object* hammer = Find("hammer");
  if (!hammer) return;
  world().tweens().Resume(*hammer);  // the hammer's tool leaves them paused after a release
  Rotate(hammer, {.z = 70}, 0.3).Ease(Ease::Linear).Loop(LoopMode::PingPong);
  After(2.5, "HammerStop");
}

void scene4::HammerStop() {
  PlayParticles("Hit5");
  PlaySound("tasksound2");
  StopSound("hamersound");
  if (Object* hammer = Find("hammer")) {
    world().tweens().Pause(*hammer);
    hammer->SetLocalEuler({0, 0, 0});  // top-level: its local rotation is its world rotation
  }
  After(0.25, "HammerOut");
}

void scene4::HammerOut() { Move("hammer", {.x = 13.0164f}, 0.5).Ease(Ease::Linear).Then("CameraMove2"); }

void scene4::CameraMove2() {
  Move(CameraObject(), {.x = 0, .y = 0}, 2).Delay(0.5).Ease(Ease::Linear).Then("WelderIn");
}

void scene4::WelderIn() {
  if (!CountNextPart(counter, kSeams, "welderOut")) {
    GameManager::Instance(world()).WelderCount = 0;
    return;
  }
  GameManager::Instance(world()).WelderCount = counter;
  Move("welder", {.x = kWelderRest.x, .y = kWelderRest.y}, 1).Ease(Ease::Linear).Then("addDrag3");
}

void scene4::addDrag3() { OfferTool<s4_Drag3>("Arrow3", "welder"); }

void scene4::spark1() {
  PlayParticles("Flare");
  PlaySound("sparksound");
  After(3, "welderBack");
}

void scene4::welderBack() {
  StopParticles("Flare");
  StopSound("sparksound");
  Move("welder", {.x = kWelderRest.x, .y = kWelderRest.y}, 1).Ease(Ease::Linear).Then("WelderIn");
}

void scene4::welderOut() {
  StopParticles("Flare");
  StopSound("sparksound");
  Move("welder", {.y = -8.3072f}, 1).Ease(Ease::Linear).Then("Step20");
}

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
                  .uses = StationUses(4, {{"body"},
                                          {"body", 1, kPanels},
                                          {"hammer"},
                                          {"welder"},
                                          {"Arrow1"},
                                          {"Arrow2"},
                                          {"Arrow3"},
                                          {"hamersound"},
                                          {"tasksound2"},
                                          {"sparksound"},
                                          {"Hit5"},
                                          {"Flare"}}),
                  .base = &StationScript::Info);

}  // namespace hangar
