#pragma once
// Art frames as triangles: each shape of a frame is tessellated once, in the
// object's local units, and the drawing transforms the vertices every frame.
// Text labels stay labels (their glyphs come from the font at drawing time);
// they keep their place among the shapes, so a label drawn before a shape is
// covered by it.
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/math.h"

namespace hangar::app {

struct MeshVertex {
  Vec2 position;
  Color color;
  Vec2 uv;   // texture coordinates; unused by untextured triangles
};

struct TextLabel {
  std::string text;
  Vec2 center;
  float height = 1;
  Color color;
};

// A filled rectangle with square corners, kept as such besides its two
// triangles: upright, it is filled as a rectangle, far faster than triangles
// on the software renderer.
struct MeshBox {
  Vec2 low, high;   // corners
  Color color;
};

// A stretch of shapes in drawing order: triangles (three vertices each), one label, or one box.
struct MeshRun {
  enum class Kind { Triangles, Label, Box };
  Kind kind = Kind::Triangles;
  std::vector<MeshVertex> triangles;   // a box's too
  TextLabel label;
  MeshBox box;
};

struct FrameMesh {
  std::vector<MeshRun> runs;
  // Horizontal bounds of the drawing, for the fill amount and texture scrolling.
  float left = 0, right = 0;
};

FrameMesh TessellateFrame(const ArtFrame& frame);

// Appends the triangles of a filled outline (convex or not, no crossings).
void FillPolygon(const std::vector<Vec2>& outline, Color color, std::vector<MeshVertex>& out);
// Appends a band `width` wide centred on the polyline; `closed` joins the last point to the first.
void StrokePolyline(const std::vector<Vec2>& points, bool closed, float width, Color color,
                    std::vector<MeshVertex>& out);
// The outline of an ellipse or of a rectangle with rounded corners (radius 0: square corners).
std::vector<Vec2> EllipseOutline(Vec2 center, Vec2 size);
std::vector<Vec2> RoundedRectOutline(Vec2 center, Vec2 size, float radius);

// Narrows the upright rectangle between corners `left` and `right` (left of it) to
// x = low .. high, texture coordinates with it; false when nothing is left.
bool ClipRectangleX(MeshVertex& left, MeshVertex& right, float low, float high);

// Appends the parts of `triangles` between x = low and x = high (clipped, not dropped).
void ClipTrianglesX(const std::vector<MeshVertex>& triangles, float low, float high, std::vector<MeshVertex>& out);

}  // namespace hangar::app
