/*
 * Turns the shapes of an art frame into runs of triangles, labels and boxes in local units.
 * TessellateFrame passes the shapes in order to a FrameBuilder, which makes outlines, fills them
 * with FillPolygon and strokes them with StrokePolyline. Neighbouring triangle shapes share a run,
 * while a label or box opens its own, so the drawing order survives. The builder's last step drops
 * empty runs and measures the horizontal bounds. The two clipping functions serve the drawing
 * side, which cuts finished meshes to a range of x.
 */
#include "frontend/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace hangar::app {
namespace {

constexpr int kEllipseSegments = 48;
// Per quarter turn, both ends included: a rounded rectangle gets 4 * (8 + 1) = 36 outline points.
constexpr int kCornerSegments = 8;
constexpr int kCapSegments = 8;
constexpr float kMiterLimit = 3;   // in half widths: sharper corners are cut short
// For a label's bounds before the font is at hand: a glyph of DejaVu Sans Bold is about this share of its height wide.
constexpr float kLabelWidthPerChar = 0.62f;

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise with y
// up. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// A zero vector stays zero instead of dividing by zero; JoinOffset relies on this to notice a band
// that reverses.
Vec2 Normalized(Vec2 v) {
  const float length = Length(v);
  return length > 0 ? v * (1 / length) : Vec2{};
}
// A quarter turn counter-clockwise: (1, 0) becomes (0, 1), so a segment's normal points to its
// left.
Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color, std::vector<MeshVertex>& out) {
  out.push_back({a, color, {}});
  out.push_back({b, color, {}});
  out.push_back({c, color, {}});
}

// Holds only for a counter-clockwise triangle. Points on an edge count as inside, so FillPolygon
// refuses an ear that another point merely touches.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Drops points within 1e-6 of the last one kept, and for closed outlines a last point that repeats
// the first. A segment of no length would have no direction, hence no normal for the stroke.
std::vector<Vec2> WithoutRepeats(const std::vector<Vec2>& points, bool closed) {
  std::vector<Vec2> kept;
  for (Vec2 p : points)
    if (kept.empty() || Length(p - kept.back()) > 1e-6f) kept.push_back(p);
  if (closed && kept.size() > 1 && Length(kept.front() - kept.back()) <= 1e-6f) kept.pop_back();
  return kept;
}

// The offset of a band's edge at point i: along the bisector of the neighbouring segments.
Vec2 JoinOffset(Vec2 inNormal, Vec2 outNormal, float halfWidth) {
  // The sum of two unit normals points along the bisector; for exactly opposite normals it is
  // zero.
  Vec2 bisector = Normalized(inNormal + outNormal);
  if (Length(bisector) == 0) bisector = inNormal;   // the band turns back on itself
  const float cosine = bisector.x * outNormal.x + bisector.y * outNormal.y;
  // Dividing by the cosine keeps the band's full width through the bend: a right-angle turn has
  // cosine 0.707 and reaches 1.41 half widths. Below a cosine of 1/3 the limit of 3 takes over.
  // The floor of 1e-3 keeps the divisor positive when the band reverses and the cosine is -1.
  const float reach = std::min(halfWidth / std::max(cosine, 1e-3f), halfWidth * kMiterLimit);
  return bisector * reach;
}

void RoundCap(Vec2 at, Vec2 outward, float halfWidth, Color color, std::vector<MeshVertex>& out) {
  // The half disc starts a quarter turn before `outward` and ends a quarter turn after it, so its
  // ends meet the band's two edges. For outward (1, 0) it runs from (0, -halfWidth) through
  // (halfWidth, 0) to (0, halfWidth).
  const float start = std::atan2(outward.y, outward.x) - std::numbers::pi_v<float> / 2;
  Vec2 previous = at + Vec2{std::cos(start), std::sin(start)} * halfWidth;
  for (int i = 1; i <= kCapSegments; ++i) {
    const float angle = start + std::numbers::pi_v<float> * static_cast<float>(i) / kCapSegments;
    const Vec2 next = at + Vec2{std::cos(angle), std::sin(angle)} * halfWidth;
    Triangle(at, previous, next, color, out);
    previous = next;
  }
}

// Mixes colour and texture coordinates along with the position, so a cut triangle looks the same
// as before up to the cut.
MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
          {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
          {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)}};
}

// Sutherland-Hodgman against one vertical line; `keepBelow` keeps x <= edge, else x >= edge.
std::vector<MeshVertex> ClipAgainst(const std::vector<MeshVertex>& polygon, float edge, bool keepBelow) {
  std::vector<MeshVertex> kept;
  auto inside = [&](const MeshVertex& v) { return keepBelow ? v.position.x <= edge : v.position.x >= edge; };
  for (size_t i = 0; i < polygon.size(); ++i) {
    const MeshVertex& a = polygon[i];
    const MeshVertex& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) kept.push_back(a);
    // An edge is cut only when its ends lie on different sides, so their x differ and the division
    // is never by zero. From x = 0 to x = 4 with the edge at 1, t is 0.25.
    if (inside(a) != inside(b)) kept.push_back(Lerp(a, b, (edge - a.position.x) / (b.position.x - a.position.x)));
  }
  return kept;
}

// Collects the runs of a single frame. Add must be called in drawing order, and Finish once at the
// end, since it moves the mesh out.
class FrameBuilder {
 public:
  void Add(const Shape& shape) {
    switch (shape.kind) {
      case Shape::Kind::Rect:
        // Only a square-cornered rectangle with a visible fill becomes a box; one with nothing but
        // an outline goes through Closed and joins the triangles.
        if (shape.cornerRadius <= 0 && shape.fill.a > 0) {
          AddBox(shape);
        } else {
          Closed(RoundedRectOutline(shape.center, shape.size, shape.cornerRadius), shape);
        }
        break;
      case Shape::Kind::Ellipse:
        Closed(EllipseOutline(shape.center, shape.size), shape);
        break;
      case Shape::Kind::Polygon:
        Closed(shape.points, shape);
        break;
      case Shape::Kind::Line:
        // A line takes its colour and width from the outline fields; its fill is not looked at.
        if (shape.outline.a > 0) StrokePolyline(shape.points, false, shape.outlineWidth, shape.outline, Triangles());
        break;
      case Shape::Kind::Text:
        AddLabel(shape);
        break;
    }
  }

  FrameMesh Finish() {
    // Triangles() opens a run before it is known whether the shape yields anything, and a box of
    // no width or height has no triangles either. Labels have none by design, so they are spared.
    std::erase_if(mesh_.runs,
                  [](const MeshRun& run) { return run.kind != MeshRun::Kind::Label && run.triangles.empty(); });
    // The bounds start inverted, so the first extent replaces both. With no runs low stays above
    // high, and the mesh keeps its bounds of 0 and 0.
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (const MeshRun& run : mesh_.runs) {
      if (run.kind == MeshRun::Kind::Label) {
        // A text of 5 characters at height 2 is taken to reach 0.62 * 2 * 5 / 2 = 3.1 to each side
        // of its centre.
        const float halfWidth = kLabelWidthPerChar * run.label.height * static_cast<float>(run.label.text.size()) / 2;
        low = std::min(low, run.label.center.x - halfWidth);
        high = std::max(high, run.label.center.x + halfWidth);
      }
      for (const MeshVertex& v : run.triangles) {
        low = std::min(low, v.position.x);
        high = std::max(high, v.position.x);
      }
    }
    if (low <= high) {
      mesh_.left = low;
      mesh_.right = high;
    }
    // A member is not moved implicitly on return; without std::move all the runs would be copied.
    return std::move(mesh_);
  }

 private:
  // Continues the last run if it holds triangles, else opens one. The reference is good only until
  // the next run is added, which may move the runs in memory, so callers use it at once.
  std::vector<MeshVertex>& Triangles() {
    if (mesh_.runs.empty() || mesh_.runs.back().kind != MeshRun::Kind::Triangles) mesh_.runs.emplace_back();
    return mesh_.runs.back().triangles;
  }

  void AddBox(const Shape& shape) {
    // The absolute value keeps `low` below `high` even for a negative size.
    const Vec2 half{std::fabs(shape.size.x) / 2, std::fabs(shape.size.y) / 2};
    MeshRun run;
    run.kind = MeshRun::Kind::Box;
    run.box = {shape.center - half, shape.center + half, shape.fill};
    // The triangles are kept for views that turn or shear the box, where it can't be filled as a
    // rectangle.
    FillPolygon(RoundedRectOutline(shape.center, shape.size, 0), shape.fill, run.triangles);
    // The box must be in the list before Triangles() is called for the outline: that call then
    // opens a run after it, and the outline is drawn over the fill.
    mesh_.runs.push_back(std::move(run));
    if (shape.outline.a > 0 && shape.outlineWidth > 0)
      StrokePolyline(RoundedRectOutline(shape.center, shape.size, 0), true, shape.outlineWidth, shape.outline,
                     Triangles());
  }

  // Fill first, then the outline: the band is centred on the edge, so its inner half covers the
  // fill and its outer half reaches beyond the shape.
  void Closed(const std::vector<Vec2>& outline, const Shape& shape) {
    if (shape.fill.a > 0) FillPolygon(outline, shape.fill, Triangles());
    if (shape.outline.a > 0 && shape.outlineWidth > 0)
      StrokePolyline(outline, true, shape.outlineWidth, shape.outline, Triangles());
  }

  void AddLabel(const Shape& shape) {
    // An empty or fully transparent label gets no run, so it doesn't split the triangles around it
    // or widen the bounds.
    if (shape.text.empty() || shape.fill.a <= 0) return;
    MeshRun run;
    run.kind = MeshRun::Kind::Label;
    // The shape's height alone sets the size of the text; its width is not used.
    run.label = {shape.text, shape.center, shape.size.y, shape.fill};
    mesh_.runs.push_back(std::move(run));
  }

  FrameMesh mesh_;
};

}  // namespace

std::vector<Vec2> EllipseOutline(Vec2 center, Vec2 size) {
  std::vector<Vec2> outline;
  outline.reserve(kEllipseSegments);
  // The first point isn't repeated at the end, as fills and closed strokes join the last point to
  // the first themselves.
  for (int i = 0; i < kEllipseSegments; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipseSegments;
    outline.push_back({center.x + std::cos(angle) * size.x / 2, center.y + std::sin(angle) * size.y / 2});
  }
  return outline;
}

std::vector<Vec2> RoundedRectOutline(Vec2 center, Vec2 size, float radius) {
  const float hw = std::fabs(size.x) / 2, hh = std::fabs(size.y) / 2;
  // The radius is at most half the shorter side: a 4 by 2 rectangle with radius 5 gets radius 1,
  // and its short ends become half circles.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  if (radius <= 0) return {{center.x + hw, center.y + hh}, {center.x - hw, center.y + hh},
                           {center.x - hw, center.y - hh}, {center.x + hw, center.y - hh}};
  const Vec2 corners[4] = {{center.x + hw - radius, center.y + hh - radius},
                           {center.x - hw + radius, center.y + hh - radius},
                           {center.x - hw + radius, center.y - hh + radius},
                           {center.x + hw - radius, center.y - hh + radius}};
  std::vector<Vec2> outline;
  outline.reserve(4 * (kCornerSegments + 1));
  // Corner k sweeps from k to k + 1 quarter turns around its own centre, which runs
  // counter-clockwise from the right side. The straight sides arise between one corner's last
  // point and the next one's first; where these coincide, the fill and the stroke drop the repeat.
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kCornerSegments; ++i) {
      const float angle = std::numbers::pi_v<float> / 2 *
                          (static_cast<float>(corner) + static_cast<float>(i) / kCornerSegments);
      outline.push_back(corners[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
  return outline;
}

namespace {

// A convex outline (counter-clockwise) in slices from top to bottom: each
// triangle spans only the height between neighbouring points, which keeps the
// software renderer's per-triangle bounding boxes small.
void FillConvex(const std::vector<Vec2>& points, Color color, std::vector<MeshVertex>& out) {
  const size_t n = points.size();
  // Equal heights are ordered by x, so a flat top or bottom edge still has one definite top and
  // bottom point.
  auto higher = [&](size_t a, size_t b) {
    return points[a].y > points[b].y || (points[a].y == points[b].y && points[a].x < points[b].x);
  };
  size_t top = 0, bottom = 0;
  for (size_t i = 1; i < n; ++i) {
    if (higher(i, top)) top = i;
    if (higher(bottom, i)) bottom = i;
  }
  // Walking forward from the top runs down one side to the bottom, backward the other.
  std::vector<size_t> forward, backward;
  // The forward side includes the bottom point and the backward side leaves it out, so it is used
  // exactly once.
  for (size_t i = (top + 1) % n;; i = (i + 1) % n) {
    forward.push_back(i);
    if (i == bottom) break;
  }
  for (size_t i = (top + n - 1) % n; i != bottom; i = (i + n - 1) % n) backward.push_back(i);
  size_t lastForward = top, lastBackward = top, f = 0, b = 0;
  while (f < forward.size() || b < backward.size()) {
    // Merges the two sides by height, the higher point first. Each new point forms a triangle with
    // the last point of either side, except the very first, when both are still the top; n points
    // thus give n - 2 triangles.
    const bool takeForward = b == backward.size() || (f < forward.size() && !higher(backward[b], forward[f]));
    const size_t next = takeForward ? forward[f++] : backward[b++];
    if (lastForward != lastBackward) Triangle(points[lastForward], points[lastBackward], points[next], color, out);
    (takeForward ? lastForward : lastBackward) = next;
  }
}

// Expects counter-clockwise points. Straight corners, where the cross product is 0, pass as
// convex.
bool IsConvex(const std::vector<Vec2>& points) {
  for (size_t i = 0; i < points.size(); ++i)
    if (Cross(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]) < 0) return false;
  return true;
}

}  // namespace

// Ear clipping for the rest: fine for the few dozen points of an art shape, and done once per frame of art.
void FillPolygon(const std::vector<Vec2>& outline, Color color, std::vector<MeshVertex>& out) {
  std::vector<Vec2> points = WithoutRepeats(outline, true);
  if (points.size() < 3) return;
  float area = 0;
  // The cross products from the origin add up to twice the signed area. A negative sum means
  // clockwise, and the points are reversed because the convexity, ear and inside tests all assume
  // counter-clockwise order.
  for (size_t i = 0; i < points.size(); ++i) area += Cross({}, points[i], points[(i + 1) % points.size()]);
  if (area < 0) std::reverse(points.begin(), points.end());
  if (IsConvex(points)) {
    FillConvex(points, color, out);
    return;
  }

  // Indices of the corners not yet cut off; `points` itself stays unchanged.
  std::vector<size_t> left(points.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    bool clipped = false;
    // The search stops at the first ear, since erasing it shifts the positions, and starts afresh.
    // Each pass removes one corner, so the outer loop ends.
    for (size_t i = 0; i < left.size() && !clipped; ++i) {
      const size_t before = left[(i + left.size() - 1) % left.size()], here = left[i],
                   after = left[(i + 1) % left.size()];
      const Vec2 a = points[before], b = points[here], c = points[after];
      const float turn = Cross(a, b, c);
      if (turn < 0) continue;   // a reflex corner is no ear
      bool empty = true;
      for (size_t other : left)
        if (other != before && other != here && other != after && InsideTriangle(points[other], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      // A straight corner covers no area: it is removed without a triangle.
      if (turn > 0) Triangle(a, b, c, color, out);
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) break;   // crossing edges: fan out what is left rather than draw nothing
  }
  // Usually this is the one triangle left over; after the early break it is a fan around the first
  // remaining corner.
  for (size_t i = 1; i + 1 < left.size(); ++i) Triangle(points[left[0]], points[left[i]], points[left[i + 1]], color, out);
}

void StrokePolyline(const std::vector<Vec2>& input, bool closed, float width, Color color,
                    std::vector<MeshVertex>& out) {
  const std::vector<Vec2> points = WithoutRepeats(input, closed);
  const size_t n = points.size();
  if (n < 2 || width <= 0) return;
  const float halfWidth = width / 2;
  // A closed line has a segment from the last point back to the first, an open one does not.
  const size_t segments = closed ? n : n - 1;
  std::vector<Vec2> normals(segments);
  for (size_t i = 0; i < segments; ++i) normals[i] = Perpendicular(Normalized(points[(i + 1) % n] - points[i]));

  std::vector<Vec2> offsets(n);
  for (size_t i = 0; i < n; ++i) {
    const bool end = !closed && (i == 0 || i == n - 1);
    if (end) {
      offsets[i] = normals[i == 0 ? 0 : segments - 1] * halfWidth;
    } else {
      // Point i lies between segments i - 1 and i; the modulo gives point 0 of a closed line the
      // last segment as its predecessor.
      offsets[i] = JoinOffset(normals[(i + segments - 1) % segments], normals[i % segments], halfWidth);
    }
  }
  for (size_t i = 0; i < segments; ++i) {
    const size_t j = (i + 1) % n;
    // Neighbouring segments use the same offsets at their shared point, so their edges meet
    // without a gap. From (0,0) to (4,0) at width 2, a and b are (0,1) and (0,-1), c and d are
    // (4,1) and (4,-1).
    const Vec2 a = points[i] + offsets[i], b = points[i] - offsets[i];
    const Vec2 c = points[j] + offsets[j], d = points[j] - offsets[j];
    Triangle(a, b, c, color, out);
    Triangle(c, b, d, color, out);
  }
  if (!closed) {
    RoundCap(points.front(), Normalized(points[0] - points[1]), halfWidth, color, out);
    RoundCap(points.back(), Normalized(points[n - 1] - points[n - 2]), halfWidth, color, out);
  }
}

bool ClipRectangleX(MeshVertex& left, MeshVertex& right, float low, float high) {
  const float from = std::max(left.position.x, low), to = std::min(right.position.x, high);
  // Passing this test also means the rectangle has a positive width, so the division below is
  // sound. On false both corners are left as they were.
  if (!(from < to)) return false;
  const float width = right.position.x - left.position.x;
  const auto u = [&](float x) { return left.uv.x + (right.uv.x - left.uv.x) * (x - left.position.x) / width; };
  // Both values are needed before either corner changes, because `u` reads the corners by
  // reference. With x from 0 to 10, u from 0 to 1 and low = 2.5, uFrom is 0.25.
  const float uFrom = u(from), uTo = u(to);
  left.position.x = from, left.uv.x = uFrom;
  right.position.x = to, right.uv.x = uTo;
  return true;
}

void ClipTrianglesX(const std::vector<MeshVertex>& triangles, float low, float high, std::vector<MeshVertex>& out) {
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const MeshVertex* t = &triangles[i];
    const float minX = std::min({t[0].position.x, t[1].position.x, t[2].position.x});
    const float maxX = std::max({t[0].position.x, t[1].position.x, t[2].position.x});
    if (maxX < low || minX > high) continue;
    // Triangles wholly within the range are copied unchanged; only those crossing a limit pay for
    // the clipping.
    if (minX >= low && maxX <= high) {
      out.insert(out.end(), t, t + 3);
      continue;
    }
    // Two cuts turn a triangle into a convex polygon of at most five corners, so a fan from its
    // first corner covers it. A piece with fewer than three corners adds nothing.
    const std::vector<MeshVertex> piece = ClipAgainst(ClipAgainst({t[0], t[1], t[2]}, low, false), high, true);
    for (size_t k = 1; k + 1 < piece.size(); ++k) {
      out.push_back(piece[0]);
      out.push_back(piece[k]);
      out.push_back(piece[k + 1]);
    }
  }
}

FrameMesh TessellateFrame(const ArtFrame& frame) {
  FrameBuilder builder;
  for (const Shape& shape : frame.shapes) builder.Add(shape);
  return builder.Finish();
}

}  // namespace hangar::app
