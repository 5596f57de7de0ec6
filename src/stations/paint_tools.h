#pragma once
// The paint station's drag tool: the spray can. It does not snap anywhere:
// held inside the zone of the body part chosen last (GameManager::BodyCounter),
// it raises the alpha of that part's paint layer "b1" .. "b5" a little on every
// drag frame. Once the layer is fully opaque the unpainted part "body1" ..
// "body5" is hidden and the station's SprayOut follows. The paint reached
// stays when the spray is let go; the next press goes on from it.
#include "kit/work_tool.h"

namespace hangar {

// The body parts "body1" .. "body5" with their paint layers "b1" .. "b5".
inline constexpr int kPaintedParts = 5;

class s7_Drag1 final : public WorkTool {
  HANGAR_CLASS(s7_Drag1)
 public:
  s7_Drag1() : WorkTool(Traits()) {}
  static const WorkToolTraits& Traits();

  static constexpr float kPaintStep = 0.002f;   // alpha added on each frame inside the zone

 private:
  void OnPressed() override;
  void OnReleased() override;
  void DropTest() override;
  void Paint(Sprite& layer, int32_t part);
  void Done(int32_t part, const DropZone& zone);
};

}  // namespace hangar
