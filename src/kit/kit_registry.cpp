/*
 * Fills the caller's registry with the kit components, from tap buttons and arrow effects to
 * scrolling, dragging and background sound, through one Add call per class.
 */
#include "kit/kit_registry.h"

#include "kit/arrow_effects.h"
#include "kit/bg_sound_controller.h"
#include "kit/decorations.h"
#include "kit/drag_behaviours.h"
#include "kit/scrolling.h"
#include "kit/slide_effect.h"
#include "kit/tap_button.h"

namespace hangar {

void RegisterKitClasses(ComponentRegistry& registry) {
  registry.Add<TapButton>();
  registry.Add<DownArrowEffect>();
  registry.Add<UpArrowEffect>();
  registry.Add<LeftArrowEffect>();
  registry.Add<RightArrowEffect>();
  registry.Add<ButtonEffect>();
  registry.Add<ScaleBtnEffect>();
  registry.Add<ArrowEffect>();
  registry.Add<LoopRotate>();
  registry.Add<Rotation>();
  registry.Add<ReadyEffect>();
  registry.Add<BlinkEffect>();
  registry.Add<ScrollScript>();
  registry.Add<bgScrollling>();
  registry.Add<RotateAxix>();
  registry.Add<Drag>();
  // Registering Drag does not cover the class derived from it, so DragMixIngredients needs its own
  // Add.
  registry.Add<DragMixIngredients>();
  registry.Add<SlideEffect>();
  registry.Add<BgSoundController>();
}

}  // namespace hangar
