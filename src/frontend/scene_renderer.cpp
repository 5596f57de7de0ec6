/*
 * Turns a world into canvas calls, one frame per Draw. Visible sprites and bursts are gathered,
 * sorted and each reduced to a Look; the still layer compares these with earlier frames and says
 * how many items at the bottom a kept picture can replace, and the rest are drawn over it. Sprites
 * are drawn run by run from cached meshes, while bursts are built afresh as triangles. The drawing
 * methods share clipped_ and quad_ as scratch space, so their contents last only until the next
 * use.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hangar::app {
namespace {

constexpr float kParticleRadius = 0.12f;   // world units
constexpr int kParticleSides = 6;

// A stable scatter for particle i of a burst: 0..1.
float Scatter(uint64_t seed, int i) {
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  // The top 24 bits fit a float exactly, so the largest result is just under 1 and is never
  // rounded up to it.
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

// Finds the map by probing three points: the images of the two unit steps, less the image of the
// origin, are its columns. If (0, 0) lands on (400, 300) and (1, 0) on (500, 300), the first
// column is (100, 0).
Affine CameraAffine(const World& world) {
  const Vec2 origin = world.WorldToScreen({0, 0, 0});
  const Vec2 x = world.WorldToScreen({1, 0, 0}) - origin;
  const Vec2 y = world.WorldToScreen({0, 1, 0}) - origin;
  return {x.x, x.y, y.x, y.y, origin.x, origin.y};
}

void SceneRenderer::Draw(World& world) {
  if (world.sceneIndex() != meshesScene_) {
    ForgetUnusedArt();
    meshesScene_ = world.sceneIndex();
  }
  std::vector<DrawItem> items;
  world.ForEachObject([&](Object& object) {
    if (object.destroyPending() || !object.ActiveInHierarchy()) return;
    // One object can give two items, its sprite and its burst. What would show nothing is left out
    // here, so it takes no place among the looks either.
    if (const Sprite* sprite = object.sprite(); sprite && sprite->color.a > 0 && sprite->CurrentFrame())
      items.push_back({sprite->sortingOrder, &object, false});
    if (const ParticleEffect* effect = object.particles(); effect && effect->IsPlaying())
      items.push_back({effect->sortingOrder, &object, true});
  });
  // The sort must be stable: at equal order a sprite stays under its own object's burst, and ties
  // do not trade places between frames, which would make still looks seem changed.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& p, const DrawItem& q) { return p.order < q.order; });

  const Affine camera = CameraAffine(world);
  std::vector<Look> looks;
  looks.reserve(items.size());
  // looks[i] belongs to items[i], so the counts in the plan are also indices into items.
  for (const DrawItem& item : items) looks.push_back(LookOf(item, camera));
  StillLayer::Plan plan;
  if (canvas_.KeepsPictures()) plan = still_.Next(looks, canvas_.pixelScale());
  size_t first = 0;
  if (plan.restored > 0) {
    if (canvas_.RestorePicture(plan.from)) {
      first = plan.restored;
    } else {   // drawn whole; the next frame keeps anew
      // The planned keeps go too: Forget clears the record of what each slot holds, so a picture
      // kept now could not be matched later.
      still_.Forget();
      plan.keeps = {};
    }
  }
  // Runs one step past the last item, because a keep is taken before item i is drawn and must hold
  // exactly the items below it. With 5 items, 3 restored and a keep at 5, items 3 and 4 are drawn
  // and the picture is kept at i = 5.
  for (size_t i = first; i <= items.size(); ++i) {
    for (const StillLayer::Keep& keep : plan.keeps)
      if (keep.at == i && i > 0 && !canvas_.KeepPicture(keep.slot)) still_.Forget();
    if (i == items.size()) break;
    if (items[i].burst) {
      DrawBurst(*items[i].object, *items[i].object->particles(), world.now(), camera);
    } else {
      const Sprite& sprite = *items[i].object->sprite();
      DrawSprite(sprite, *sprite.CurrentFrame(), looks[i].toScreen);
    }
  }
}

Look SceneRenderer::LookOf(const DrawItem& item, const Affine& camera) {
  if (item.burst) {
    Look burst;
    // Such a look never equals another, so the still run ends below it: a burst at index 2 leaves
    // at most two items to keep.
    burst.moving = true;
    return burst;
  }
  // Each sprite value that DrawSprite reads has to be in the look; one left out could change while
  // the old picture went on being shown.
  const Sprite& sprite = *item.object->sprite();
  const Mat4 m = item.object->WorldMatrix();
  // The object's (x, y) plane as the camera looks at it: z only moves things towards or away from it.
  return {sprite.art,
          sprite.frame,
          camera * Affine{m.m[0], m.m[1], m.m[3], m.m[4], m.m[9], m.m[10]},
          sprite.color,
          sprite.fillAmount,
          sprite.textureOffset.x};
}

const FrameMesh& SceneRenderer::MeshOf(const Sprite& sprite, const ArtFrame& frame) {
  // Tessellates only on the first request for an art and frame. Map entries do not move on
  // insertion, so the returned reference holds until its entry is erased.
  auto [it, added] = meshes_.try_emplace({sprite.art.get(), sprite.frame});
  if (added) it->second = {sprite.art, TessellateFrame(frame)};
  return it->second.mesh;
}

void SceneRenderer::ForgetUnusedArt() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.art.use_count() == 1; });
}

void SceneRenderer::DrawSprite(const Sprite& sprite, const ArtFrame& frame, const Affine& toScreen) {
  const FrameMesh& mesh = MeshOf(sprite, frame);
  // Squeezed to no area (scale 0 on an axis, or turned edge-on), it covers no pixel; the
  // rasteriser would still leave a hairline or a dot.
  if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0) return;
  const float width = mesh.right - mesh.left;
  const float fill = std::clamp(sprite.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  // The cut is in the mesh's own units: art from -1 to 3 at fill 0.25 shows up to x = 0.
  const float visibleHigh = mesh.left + fill * width;
  // Keeps only the fraction, for negative offsets too: -0.25 becomes 0.75. For art from 0 to 4 and
  // scroll 0.25 the copies below shift by -1 and 3; the first shows its part from 1 to 4 at 0 to
  // 3, the second its part from 0 to 1 at 3 to 4.
  const float scroll = sprite.textureOffset.x - std::floor(sprite.textureOffset.x);
  if (scroll == 0 || width == 0) {
    DrawRuns(mesh, toScreen, sprite.color, fill < 1, mesh.left, visibleHigh);
    return;
  }
  // Two copies side by side, shifted left by the scroll and cut to the art's own bounds.
  for (const float shift : {-scroll * width, (1 - scroll) * width})
    DrawRuns(mesh, toScreen * Affine::Translation(shift, 0), sprite.color, true, mesh.left - shift,
             visibleHigh - shift);
}

void SceneRenderer::DrawRuns(const FrameMesh& mesh, const Affine& toScreen, Color tint, bool clip, float low,
                             float high) {
  // low and high are in the mesh's own x, before toScreen, and count only when clip is set.
  for (const MeshRun& run : mesh.runs) {
    switch (run.kind) {
      case MeshRun::Kind::Label: {
        const LabelImage* image = nullptr;
        if (!canvas_.LabelQuad(run.label, toScreen, image, quad_)) break;
        if (toScreen.Upright()) {
          MeshVertex left = quad_.front(), right = quad_.back();
          if (!clip || ClipRectangleX(left, right, low, high)) canvas_.UprightImage(left, right, image, toScreen, tint);
        } else if (clip) {
          clipped_.clear();
          ClipTrianglesX(quad_, low, high, clipped_);
          canvas_.Textured(clipped_, image, toScreen, tint);
        } else {
          canvas_.Textured(quad_, image, toScreen, tint);
        }
        break;
      }
      case MeshRun::Kind::Box:
        if (toScreen.Upright()) {
          const float left = clip ? std::max(run.box.low.x, low) : run.box.low.x;
          const float right = clip ? std::min(run.box.high.x, high) : run.box.high.x;
          if (left < right)
            canvas_.Box(toScreen.Apply({left, run.box.low.y}), toScreen.Apply({right, run.box.high.y}),
                        run.box.color * tint);
          break;
        }
        // A turned box is no upright rectangle any more, so it is drawn from its run's triangles.
        [[fallthrough]];
      case MeshRun::Kind::Triangles:
        if (clip) {
          clipped_.clear();
          ClipTrianglesX(run.triangles, low, high, clipped_);
          canvas_.Triangles(clipped_, toScreen, tint);
        } else {
          canvas_.Triangles(run.triangles, toScreen, tint);
        }
        break;
    }
  }
}

// Dots fly straight out from the object in an even spread, slightly scattered,
// and fade out over the burst.
void SceneRenderer::DrawBurst(const Object& object, const ParticleEffect& effect, double now, const Affine& camera) {
  if (effect.duration <= 0 || effect.count <= 0) return;
  double elapsed = now - effect.startedAt();
  // A loop starts over each duration: 5 s into a 2 s burst elapsed becomes 1, so progress is 0.5,
  // alpha is halved and the radius is 0.09.
  if (effect.loop) elapsed = std::fmod(elapsed, effect.duration);
  const float progress = static_cast<float>(std::clamp(elapsed / effect.duration, 0.0, 1.0));
  Color color = effect.startColor;
  color.a *= 1 - progress;
  if (color.a <= 0) return;

  const Vec3 from = object.WorldPosition();
  // The seed stays the same through a burst, so each dot keeps its direction from frame to frame.
  const uint64_t seed = object.id() ^ static_cast<uint64_t>(effect.startedAt() * 1000);
  const float radius = kParticleRadius * (1 - 0.5f * progress);
  clipped_.clear();
  for (int i = 0; i < effect.count; ++i) {
    // Dot i stays within its own slice of the circle: of 4 dots, dot 1 flies between 90 and 180
    // degrees.
    const float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) + Scatter(seed, i)) /
                        static_cast<float>(effect.count);
    const float reach = effect.speed * static_cast<float>(elapsed) * (0.6f + 0.4f * Scatter(seed + 1, i));
    const Vec2 at{from.x + std::cos(angle) * reach, from.y + std::sin(angle) * reach};
    for (int k = 0; k < kParticleSides; ++k) {
      const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / kParticleSides;
      const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(k + 1) / kParticleSides;
      clipped_.push_back({at, color, {}});
      clipped_.push_back({{at.x + std::cos(a0) * radius, at.y + std::sin(a0) * radius}, color, {}});
      clipped_.push_back({{at.x + std::cos(a1) * radius, at.y + std::sin(a1) * radius}, color, {}});
    }
  }
  // The vertices are in world units and already carry the faded colour, hence the bare camera and
  // a white tint.
  canvas_.Triangles(clipped_, camera, Color::White());
}

}  // namespace hangar::app
