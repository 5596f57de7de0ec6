#pragma once
// What a front end shows in a frame, built once for every backend: the scene
// through the main camera, then the ad placeholders over it, in the world's
// screen pixels. The backend clears the picture before and presents it after.
#include "frontend/canvas.h"
#include "frontend/scene_renderer.h"
#include "platform/world.h"

namespace hangar::app {

class FrameDrawing {
 public:
  explicit FrameDrawing(DrawBackend& backend) : canvas_(backend), scene_(canvas_) {}
  FrameDrawing(const FrameDrawing&) = delete;
  FrameDrawing& operator=(const FrameDrawing&) = delete;

  // Draws the frame and hands all of it to the backend. `pixelScale`: output pixels per screen pixel.
  void Draw(World& world, float pixelScale);

 private:
  Canvas canvas_;
  SceneRenderer scene_;
};

}  // namespace hangar::app
