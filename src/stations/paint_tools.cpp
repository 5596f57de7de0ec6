/*
 * Turns holding the spray can over a body part into paint. The traits give each part its own drop
 * zone, and every DropTest inside the active zone either adds alpha to the part's layer or closes
 * the part. Progress lives in the layer sprite itself; pressing and releasing merely switch the
 * jet and its sound.
 */
#include "stations/paint_tools.h"

#include "kit/uses.h"
#include "shell/game_manager.h"

namespace hangar {

namespace {

int32_t BodyCounter(World& world) { return GameManager::Instance(world).BodyCounter; }

DropZone PartZone(int32_t part, Rect rect) {
  // The rectangles of parts 2 and 3 overlap, so the counter condition, not the position alone,
  // decides which part is being sprayed.
  return {.rect = rect, .when = CounterIs{BodyCounter, part}, .log = "spray 1   debug", .step = "SprayOut"};
}

}  // namespace

const WorkToolTraits& s7_Drag1::Traits() {
  static const WorkToolTraits spray{
      .script = "scene7",
      .acts_on = NameIs{"spray"},
      .held_order = 300,
      .tool_arrow = "Arrow6",
      .drop_arrow = ArrowOverCounted{"b", BodyCounter, 1, kPaintedParts, 0.75f},
      .zones = {PartZone(1, {-2.68f, -1.32f, 4.12f, 1.15f}), PartZone(2, {-4.61f, -1.08f, -1.85f, 2}),
                PartZone(3, {-4.65f, -0.4f, -2.09f, 1.57f}), PartZone(4, {-2.74f, -1.1f, 3.2f, 0.42f}),
                PartZone(5, {2.8f, -0.95f, 5.5f, 0.65f})},
      .extra_uses = {uses::Particles("sprayP"), uses::Sound("spraysound"),
                     uses::Sprite("body", 1, kPaintedParts)}};
  return spray;
}

void s7_Drag1::OnPressed() {
  PlayParticles("sprayP");
  PlaySound("spraysound");
}

void s7_Drag1::OnReleased() {
  StopParticles("sprayP");
  StopSound("spraysound");
}

void s7_Drag1::DropTest() {
  const DropZone* zone = HeldZone();
  if (!zone) return;
  Log(std::get<std::string>(zone->log));
  const int32_t part = BodyCounter(world());
  Object* layer = FindReportingOnce(Numbered("b", part));
  if (!layer || !layer->sprite()) return;
  // At exactly 1 another step is still added, so the part closes on a later call, once alpha is
  // above 1. From alpha 0, steps of 0.002 take about 500 calls.
  if (layer->sprite()->color.a <= 1) {
    Paint(*layer->sprite(), part);
  } else {
    Done(part, *zone);
  }
}

void s7_Drag1::Paint(Sprite& layer, int32_t part) {
  if (Object* sound = FindReportingOnce("spraysound"); sound && sound->audio() && !sound->audio()->IsPlaying())
    sound->audio()->Play();
  Log(" Part  " + std::to_string(part) + " dim dim dim ");
  layer.color.a += kPaintStep;
}

// The spray is not snapped: it leaves from where it is.
void s7_Drag1::Done(int32_t part, const DropZone& zone) {
  Hide(Numbered("body", part));
  RestoreSortingOrder();
  StopParticles("sprayP");
  StopSound("spraysound");
  Finish(zone.step);
}

HANGAR_DRAG_TOOL_INFO(s7_Drag1, s7_Drag1::Traits());

}  // namespace hangar
