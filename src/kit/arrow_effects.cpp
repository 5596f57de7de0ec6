/*
 * Swings an arrow to and fro from where it stands, and maps each direction to the component class
 * that carries its swing.
 */
#include "kit/arrow_effects.h"

namespace hangar {

void ArrowBob::Start() {
  const Vec3 at = object().WorldPosition();
  // The end point is fixed once, here: with a swing of -0.2 in y, an arrow at (1, 2) heads for (1,
  // 1.8). Moving the arrow later does not move this target.
  Move(&object(), {at.x + swing_.x, at.y + swing_.y, 0.0f}, 0.5).Ease(Ease::OutSine).Loop(LoopMode::PingPong);
}

void AttachArrowEffect(Object& arrow, HintArrow direction) {
  switch (direction) {
    case HintArrow::Down: arrow.Add<DownArrowEffect>(); break;
    case HintArrow::Left: arrow.Add<LeftArrowEffect>(); break;
    case HintArrow::Right: arrow.Add<RightArrowEffect>(); break;
    case HintArrow::Up: arrow.Add<UpArrowEffect>(); break;
  }
}

void RemoveArrowEffect(Object& arrow, HintArrow direction) {
  switch (direction) {
    case HintArrow::Down: arrow.Remove<DownArrowEffect>(); break;
    case HintArrow::Left: arrow.Remove<LeftArrowEffect>(); break;
    case HintArrow::Right: arrow.Remove<RightArrowEffect>(); break;
    case HintArrow::Up: arrow.Remove<UpArrowEffect>(); break;
  }
}

HANGAR_CLASS_INFO(DownArrowEffect);
HANGAR_CLASS_INFO(UpArrowEffect);
HANGAR_CLASS_INFO(LeftArrowEffect);
HANGAR_CLASS_INFO(RightArrowEffect);

}  // namespace hangar
