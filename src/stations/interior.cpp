/*
 * Runs two loops one after the other on the same counter: first the chairs, then the screws. A
 * loop's first step moves the counter on and either brings in the next item or hands over to what
 * follows. In the screw loop the number is also copied to GameManager, where the drill tool reads
 * it to know which screw is in play.
 */
#include "stations/interior.h"

#include "kit/uses.h"
#include "shell/game_manager.h"
#include "stations/interior_tools.h"

namespace hangar {

namespace {
constexpr PartsLoop kChairs{.prefix = "chair", .parts = 11, .comesTo = {-0.1034f, -1.9063f}, .comeIn = 1};
constexpr ToolRest kDrill{.tool = "drill", .rest = {-0.75f, -1.25f}, .comeIn = 1};
constexpr int kScrews = 4;
}  // namespace

void scene8::StartStation() {
  counter = 0;
  After(1, "ChairsIn");
}

void scene8::ChairsIn() { BringNextPart(counter, kChairs, "addDrag1", "DrillIn"); }

void scene8::addDrag1() { OfferPart<s8_Drag1>("Arrow1", kChairs, counter); }

void scene8::DrillIn() {
  // False means that the screws are used up and DrillOut follows; DrillCount then goes to 0, which
  // matches none of the drill's zones.
  if (!CountNextPart(counter, kScrews, "DrillOut")) {
    GameManager::Instance(world()).DrillCount = 0;
    return;
  }
  // The drill's zones and drop arrow read DrillCount and not this script's counter, so it must be
  // set before addDrag2 offers the drill.
  GameManager::Instance(world()).DrillCount = counter;
  ToRest(kDrill, "addDrag2");
}

void scene8::addDrag2() { OfferTool<s8_Drag2>("Arrow2", "drill"); }

void scene8::DrillShake() {
  PlaySound("machinesound");
  Shake("drill", {0.03f, 0.03f, 0.03f}, 2.5).Delay(0.2);
  // A timer started at the drop leads on to ScrewShow, not the end of the shake.
  After(2.5, "ScrewShow");
}

void scene8::ScrewShow() {
  StopSound("machinesound");
  // Still the number DrillIn counted to; the counter doesn't move on until DrillBack has brought
  // the drill to rest.
  Hide(Numbered("screw", counter));
  Show(Numbered("ss", counter));
  After(0.15, "DrillBack");
}

void scene8::DrillBack() {
  PlaySound("awesomesound");
  PlayParticles("spiral1");
  const int32_t screw = GameManager::Instance(world()).DrillCount;
  // The zones of screws 3 and 4 mirror the drill with an x scale of -1, so it is turned back
  // before it goes to rest. After screws 1 and 2 its scale is already 1.
  if (screw == 3 || screw == 4) {
    if (Object* drill = Find("drill")) drill->SetLocalScale({1, 1, 1});
  }
  ToRest(kDrill, "DrillIn");
}

void scene8::DrillOut() { Move("drill", {.y = -8.9063f}, 1).Then("Step20"); }

HANGAR_CLASS_INFO(scene8,
                  .steps = {HANGAR_STEP(scene8, ChairsIn), HANGAR_STEP(scene8, addDrag1),
                            HANGAR_STEP(scene8, DrillIn), HANGAR_STEP(scene8, addDrag2),
                            HANGAR_STEP(scene8, DrillShake), HANGAR_STEP(scene8, ScrewShow),
                            HANGAR_STEP(scene8, DrillBack), HANGAR_STEP(scene8, DrillOut)},
                  .fields = {HANGAR_FIELD(scene8, counter)},
                  .uses = StationUses(8, {uses::Object("chair", 1, kChairs.parts),
                                          uses::Object("drill"),
                                          uses::Sprite("screw", 1, kScrews),
                                          uses::Sprite("ss", 1, kScrews),
                                          uses::Sprite("Arrow1"),
                                          uses::Sprite("Arrow2"),
                                          uses::Sound("machinesound"),
                                          uses::Sound("awesomesound"),
                                          uses::Particles("spiral1")}),
                  .base = &StationScript::Info);

}  // namespace hangar
