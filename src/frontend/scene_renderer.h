#pragma once
// Draws the world's scene: every active sprite's art frame and every playing
// particle burst, in sorting order (ties in creation order), through the main
// camera. A sprite's tint multiplies its shape colours; its world transform is
// applied in full (a door turned about y draws narrower); the fill amount
// clips the art from the left of its bounds; the texture offset scrolls the
// art sideways, wrapping around. Outline widths are in the art's own units.
// What has stood still at the bottom of the scene comes from a picture the
// backend keeps, where it keeps one (frontend/still_layer.h).
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "frontend/canvas.h"
#include "frontend/mesh.h"
#include "frontend/still_layer.h"
#include "platform/world.h"

namespace hangar::app {

// The world-to-screen map of the world's main camera, as an affine map of (x, y).
Affine CameraAffine(const World& world);

class SceneRenderer {
 public:
  explicit SceneRenderer(Canvas& canvas) : canvas_(canvas) {}

  void Draw(World& world);

 private:
  struct CachedMesh {
    std::shared_ptr<const Art> art;   // held, so that no other art can take its address
    FrameMesh mesh;
  };

  struct DrawItem {
    int order;
    Object* object;
    bool burst;   // the object's particle effect, else its sprite
  };

  static Look LookOf(const DrawItem& item, const Affine& camera);
  const FrameMesh& MeshOf(const Sprite& sprite, const ArtFrame& frame);
  void DrawSprite(const Sprite& sprite, const ArtFrame& frame, const Affine& toScreen);
  void DrawRuns(const FrameMesh& mesh, const Affine& toScreen, Color tint, bool clip, float low, float high);
  void DrawBurst(const Object& object, const ParticleEffect& effect, double now, const Affine& camera);
  void ForgetUnusedArt();

  Canvas& canvas_;
  std::map<std::pair<const Art*, int>, CachedMesh> meshes_;
  int meshesScene_ = -1;
  StillLayer still_;
  std::vector<MeshVertex> clipped_;
  std::vector<MeshVertex> quad_;
};

}  // namespace hangar::app
