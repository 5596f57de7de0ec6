#pragma once
// Triangles as rows of whole pixels, for renderers that fill rectangles far
// faster than triangles (the software renderer). A pixel is covered when its
// centre lies inside; a centre on an edge belongs to the triangle on the edge's
// right (or below it, for a level edge), so triangles that share an edge cover
// each of its pixels exactly once: no gap, and nothing blended twice.
#include <vector>

#include "platform/math.h"

namespace hangar::app {

// Pixels left .. right - 1 of row y.
struct Span {
  int y, left, right;
};

// Appends the rows of the triangle that lie in the pixels [0, width) x [0, height).
void TriangleSpans(Vec2 a, Vec2 b, Vec2 c, int width, int height, std::vector<Span>& out);

// The same rule for an upright rectangle between two corners: its pixels as one span of rows.
struct PixelRect {
  int left, top, right, bottom;   // right and bottom not included
};
PixelRect BoxPixels(Vec2 low, Vec2 high, int width, int height);

// Orders spans by row and joins those that touch, leaving the covered pixels as they
// were; it keeps its working room from one call to the next.
class SpanJoiner {
 public:
  void Join(std::vector<Span>& spans);

 private:
  std::vector<int> rowStarts_;
  std::vector<Span> byRow_;
};

}  // namespace hangar::app
