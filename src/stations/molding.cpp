/*
 * Drives the molding station as a chain of named steps in two phases. In the first, a counter
 * picks the mould in play, and the steps tilt it, send its piece to the body and take it away
 * before BaltiIn counts on. In the second, a button tap starts the heating, and a routine that
 * reschedules itself fades one layer into the other until Step20 takes over.
 */
#include "stations/molding.h"

#include "kit/buttons.h"
#include "kit/uses.h"
#include "stations/molding_tools.h"

namespace hangar {

namespace {
constexpr PartsLoop kMoulds{.prefix = "balti", .parts = 6, .comesTo = {-8.33f, -2.3843f}, .comeIn = 1};
// With hotLayer starting at alpha 1, 0.005 a pass makes about 200 passes, and at 0.035 s each the
// fade lasts roughly 7 s.
constexpr float kFadeStep = 0.005f;
constexpr float kFadePass = 0.035f;
}  // namespace

void scene1::StartStation() {
  counter = 0;
  // Stays off while the moulds are poured; GolBtnTrue switches it on once the camera is back.
  DisableButton(world(), "gol", {.collider = true});
  After(1, "CameraMove1");
}

// Both lookups go by the current counter, so the steps from BaltiRotate to BaltiOut act on the
// same number until BaltiIn moves it on.
Object* scene1::Mould() const { return Find(Numbered(kMoulds.prefix, counter)); }
Object* scene1::Piece() const { return Find(Numbered("piece", counter)); }

void scene1::CameraMove1() { Move(CameraObject(), {.x = -4.8f, .y = 0}, 2).Then("BaltiIn"); }

void scene1::BaltiIn() { BringNextPart(counter, kMoulds, "addDrag", "CameraMove2"); }

void scene1::addDrag() { OfferPart<s1_Drag1>("Arrow1", kMoulds, counter); }

void scene1::BaltiRotate() { Rotate(Mould(), {.z = -85}, 1).Delay(0.1).Then("PieceMove"); }

void scene1::PieceMove() {
  Object* piece = Piece();
  const Object* body = Find("body");
  // Without the piece or the body no move is started, and so BaltiSeedha isn't called either.
  if (!piece || !body) return;
  // Belonging to the station's object, the piece stays on the body when the mould straightens and
  // slides out.
  piece->SetParent(&object());  // "scene1", the object carrying this script
  const Vec3 onBody = body->localPosition();
  // The chain goes on when this move ends, 1 s after the step began; the spin below, three full
  // turns, has no step waiting on it.
  Move(piece, {.x = onBody.x - 0.3f, .y = onBody.y + 0.3f}, 0.7).Delay(0.3).Then("BaltiSeedha");
  Rotate(piece, {.z = 1080}).Speed(360);
}

void scene1::BaltiSeedha() {
  PlaySound("tasksound2");
  PlayParticles("spiral1");
  Rotate(Mould(), {.z = 0}, 1).Delay(0.1).Then("BaltiOut");
}

void scene1::BaltiOut() { Move(Mould(), {.x = -12.7555f}, 1).Then("BaltiIn"); }

void scene1::CameraMove2() {
  // The 2 s wait and the 1.5 s pan put GolBtnTrue 3.5 s after this step.
  Move(CameraObject(), {.x = 4.8f, .y = 0}, 1.5).Delay(2).Then("GolBtnTrue");
}

void scene1::GolBtnTrue() {
  Show("Arrow2");
  EnableButton(world(), "gol", {.collider = true});
}

void scene1::GolBtn() {
  Hide("Arrow2");
  // Switched off at the tap, since a second tap would start a second fade over the same layers.
  DisableButton(world(), "gol", {.collider = true});
  PlaySound("tasksound");
  PlayParticles("Hit3");
  HotScale();
}

void scene1::HotScale() {
  PlayParticles("sprayP");
  Scale("hotLayer", {.x = 1, .y = 1}, 3).Then("CoolLayer");
}

void scene1::CoolLayer() {
  PlaySound("tasksound1");
  PlayParticles("Hit1");
  // Holds the full heat for 1.5 s before the first pass; later passes come at the short interval.
  speed(1.5f);
}

void scene1::speed(float duration) {
  Wait(duration, [this] {
    const float hot = Alpha("hotLayer");
    // The test is for below 0, not for 0, so the fade ends only after a pass has stored a negative
    // alpha. A lower limit of 0 on the stored value would keep it running for good.
    if (hot < 0) {
      After(1, "Step20");
      return;
    }
    Show("hotLayer", hot - kFadeStep);
    Show("CoolLayer", Alpha("CoolLayer") + kFadeStep);
    // Queues the next pass; the routine returns at once and doesn't nest.
    speed(kFadePass);
  });
}

// speed isn't among the steps because it is called directly and not by name.
HANGAR_CLASS_INFO(scene1,
                  .steps = {HANGAR_STEP(scene1, CameraMove1), HANGAR_STEP(scene1, BaltiIn),
                            HANGAR_STEP(scene1, addDrag), HANGAR_STEP(scene1, BaltiRotate),
                            HANGAR_STEP(scene1, PieceMove), HANGAR_STEP(scene1, BaltiSeedha),
                            HANGAR_STEP(scene1, BaltiOut), HANGAR_STEP(scene1, CameraMove2),
                            HANGAR_STEP(scene1, GolBtnTrue), HANGAR_STEP(scene1, GolBtn),
                            HANGAR_STEP(scene1, HotScale), HANGAR_STEP(scene1, CoolLayer)},
                  .fields = {HANGAR_FIELD(scene1, counter)},
                  .uses = StationUses(1, {uses::Object("balti", 1, kMoulds.parts),
                                          uses::Object("piece", 1, kMoulds.parts),
                                          uses::Object("body"),
                                          uses::Button("gol"),
                                          uses::Sprite("hotLayer"),
                                          uses::Sprite("CoolLayer"),
                                          uses::Sprite("Arrow1"),
                                          uses::Sprite("Arrow2"),
                                          uses::Sound("tasksound"),
                                          uses::Sound("tasksound1"),
                                          uses::Sound("tasksound2"),
                                          uses::Particles("spiral1"),
                                          uses::Particles("Hit3"),
                                          uses::Particles("sprayP"),
                                          uses::Particles("Hit1")}),
                  .base = &StationScript::Info);

}  // namespace hangar
