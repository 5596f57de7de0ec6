#pragma once
// Draws the world's scene: every active sprite's art frame and every playing
// particle burst, in sorting order (ties in creation order), through the main
// camera. A sprite's tint multiplies its shape colours; its world transform is
// applied in full (a door turned about y draws narrower); the fill amount
// clips the art from the left of its bounds; the texture offset scrolls the
// art sideways, wrapping around. Outline widths are in the art's own units.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "frontend/canvas.h"
#include "frontend/mesh.h"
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

  const FrameMesh& MeshOf(const Sprite& sprite, const ArtFrame& frame);
  void DrawSprite(const Object& object, const Sprite& sprite, const ArtFrame& frame, const Affine& camera);
  void DrawRuns(const FrameMesh& mesh, const Affine& toScreen, Color tint, bool clip, float low, float high);
  void DrawBurst(const Object& object, const ParticleEffect& effect, double now, const Affine& camera);
  void ForgetUnusedArt();

  Canvas& canvas_;
  std::map<std::pair<const Art*, int>, CachedMesh> meshes_;
  int meshesScene_ = -1;
  std::vector<MeshVertex> clipped_;
  std::vector<MeshVertex> quad_;
};

}  // namespace hangar::app
