#pragma once
// A one-off slide: after 0.5 s the object turns to `angle` about `axis`, and
// the component removes itself once the turn's time has passed. Nothing in the
// game starts one; other code may.
#include <string>

#include "platform/script.h"

namespace hangar {

class SlideEffect : public Script {
  HANGAR_CLASS(SlideEffect)
 public:
  std::string axis;    // "x", "y" or "z": the axis `angle` turns about
  float angle = 0;     // target angle in degrees
  float time = 0;      // duration of the turn in seconds
  float speed = 0;     // degrees per second; when above 0 it sets the pace instead of `time`
  // False while a slide runs, true once its turn completed.
  static inline bool isSlideEffectDone = true;

  void slideEffect(std::string axis, float angle, float time, float speed);
  void rotateDone();   // on-complete step of the turn
};

}  // namespace hangar
