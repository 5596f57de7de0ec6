// The window's geometry: shapes made into triangles (frontend/mesh.h) and
// triangles into rows of whole pixels (window/spans.h).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/mesh.h"
#include "support/shapes.h"
#include "window/spans.h"

namespace hangar::app {
namespace {

// Follows shapes from outline to triangles to pixel rows, judging the results by area, bounds and
// pixel counts instead of exact vertices. Filling, stroking and clipping are checked by summing
// triangle areas with TriangleArea, which reads three vertices at a time and ignores a shorter
// tail. The span tests then lay triangles on a 64x64 target and count how often a pixel is hit,
// because area alone cannot show two triangles claiming the same pixel.
float TriangleArea(const std::vector<MeshVertex>& triangles) {
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
    // Half the absolute cross product, so winding does not matter: (0,0), (2,0), (2,2) gives |2*2
    // - 0*2| / 2 = 2. Overlapping triangles add up instead of cancelling, so an overlap shows as
    // too much area.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return area;
}

// The arrow's 6 is a triangle of base 4 and height 4, area 8, less a notch of base 4 and height 1,
// area 2.
TEST(WindowMesh, FilledPolygonsCoverExactlyTheirArea) {
  const struct {
    const char* name;
    std::vector<Vec2> outline;
    float area;
  } cases[] = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
      {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 6},
      {"collinear points and a repeat", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"star", {{0, 3}, {0.7f, 1}, {2.9f, 0.9f}, {1.1f, -0.4f}, {1.8f, -2.4f}, {0, -1.2f}, {-1.8f, -2.4f},
                {-1.1f, -0.4f}, {-2.9f, 0.9f}, {-0.7f, 1}}, 0},
  };
  for (const auto& c : cases) {
    float expected = c.area;
    if (expected == 0)   // the shoelace formula for the cases without a hand count
      for (size_t i = 0; i < c.outline.size(); ++i) {
        const Vec2 p = c.outline[i], q = c.outline[(i + 1) % c.outline.size()];
        // The sum is signed. The star's first term is (0*1 - 0.7*3) / 2 = -1.05 and its total is
        // negative, hence the absolute value in the check below.
        expected += (p.x * q.y - q.x * p.y) / 2;
      }
    std::vector<MeshVertex> triangles;
    FillPolygon(c.outline, Color::White(), triangles);
    EXPECT_NEAR(TriangleArea(triangles), std::fabs(expected), 1e-4) << c.name;
  }
}

TEST(WindowMesh, SquareOutlineHasMitredCorners) {
  std::vector<MeshVertex> band;
  StrokePolyline({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true, 0.2f, Color::White(), band);
  // Half the 0.2 width lies on either side of the side-2 square, giving 2.2 outside and 1.8
  // inside. Cutting the corners off flat would lose 0.005 at each, far more than the tolerance.
  EXPECT_NEAR(TriangleArea(band), 2.2f * 2.2f - 1.8f * 1.8f, 1e-4);
}

TEST(WindowMesh, ClippingKeepsOnlyTheStripBetweenTheEdges) {
  std::vector<MeshVertex> square, clipped;
  FillPolygon({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, Color::White(), square);
  ClipTrianglesX(square, 1, 2.5f, clipped);
  EXPECT_NEAR(TriangleArea(clipped), 1.5f, 1e-5);
  // The area would also be right for a strip of the same width elsewhere, so the position is
  // checked too.
  for (const MeshVertex& v : clipped) {
    EXPECT_GE(v.position.x, 1 - 1e-5f);
    EXPECT_LE(v.position.x, 2.5f + 1e-5f);
  }
}

TEST(WindowMesh, FrameBoundsSpanEveryShape) {
  Shape ellipse = Rect({3, 0}, {1, 1}, Color::White());
  ellipse.kind = Shape::Kind::Ellipse;
  const FrameMesh mesh = TessellateFrame(ArtOf({Rect({-1, 0}, {2, 1}, Color::White()), ellipse})->frames.at("default"));
  // The rectangle, 2 wide about -1, sets the left bound; the ellipse, 1 wide about 3, sets the
  // right one.
  EXPECT_FLOAT_EQ(mesh.left, -2);
  EXPECT_FLOAT_EQ(mesh.right, 3.5f);
}

// How many times each pixel of a 64x64 grid is covered by the triangles' rows.
std::vector<int> Coverage(const std::vector<MeshVertex>& triangles, std::vector<Span>& spans) {
  constexpr int kSide = 64;
  spans.clear();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    TriangleSpans(triangles[i].position, triangles[i + 1].position, triangles[i + 2].position, kSide, kSide, spans);
  std::vector<int> covered(kSide * kSide, 0);
  // The right end is exclusive: a span on row 2 from 3 to 5 counts cells 2*64+3 = 131 and 132.
  for (const Span& span : spans)
    for (int x = span.left; x < span.right; ++x) ++covered[static_cast<size_t>(span.y) * kSide + x];
  return covered;
}

TEST(WindowSpans, TrianglesSharingEdgesCoverEachPixelOnceWhereverTheyStand) {
  const struct {
    const char* name;
    std::vector<Vec2> outline;
  } shapes[] = {
      {"a square on its diagonal", RoundedRectOutline({30, 30}, {24, 24}, 0)},
      {"a rounded bar", RoundedRectOutline({30, 30}, {40, 12}, 5)},
      {"an ellipse as a fan of thin triangles", EllipseOutline({30, 30}, {50, 30})},
      {"a star, not convex", {{30, 5}, {36, 24}, {56, 24}, {40, 36}, {46, 56}, {30, 44}, {14, 56}, {20, 36}, {4, 24}, {24, 24}}},
  };
  for (const auto& shape : shapes) {
    for (int step = 0; step < 10; ++step) {
      // Fractional shifts move the edges across the pixel centres in different ways. The largest,
      // 1.233 across, still keeps the shapes inside the grid, so no pixels are lost at its border.
      const Vec2 shift{0.137f * static_cast<float>(step), 0.071f * static_cast<float>(step)};
      std::vector<Vec2> outline = shape.outline;
      for (Vec2& p : outline) p = p + shift;
      std::vector<MeshVertex> triangles;
      FillPolygon(outline, Color::White(), triangles);
      std::vector<Span> spans;
      const std::vector<int> covered = Coverage(triangles, spans);
      int pixels = 0, twice = 0;
      for (const int c : covered) pixels += c > 0, twice += c > 1;
      EXPECT_EQ(twice, 0) << shape.name << " shifted by " << shift.x;
      // Counting whole pixels only approximates the area, so 3% is allowed; the check catches
      // gaps, which the count of doubles cannot.
      EXPECT_NEAR(pixels, TriangleArea(triangles), TriangleArea(triangles) * 0.03f) << shape.name;

      SpanJoiner joiner;
      joiner.Join(spans);
      std::vector<int> joined(covered.size(), 0);
      for (size_t i = 0; i < spans.size(); ++i) {
        for (int x = spans[i].left; x < spans[i].right; ++x) ++joined[static_cast<size_t>(spans[i].y) * 64 + x];
        // Join rewrites the list in place. Neighbours on one row such as 5 to 9 and 9 to 14 must
        // have become 5 to 14.
        if (i > 0) {
          EXPECT_FALSE(spans[i - 1].y == spans[i].y && spans[i - 1].right == spans[i].left) << shape.name;
        }
      }
      EXPECT_EQ(joined, covered) << shape.name << ": joining keeps the pixels";
    }
  }
}

TEST(WindowSpans, OnlyPixelsOnTheTargetAreGivenAndBrokenTrianglesGiveNone) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), far = 1e30f;
  const struct {
    const char* name;
    Vec2 a, b, c;
    bool any;
  } cases[] = {
      {"far beyond every edge", {-far, -far}, {far, -far}, {0, far}, true},
      {"off the target", {100, 100}, {200, 100}, {150, 200}, false},
      {"flat", {10, 10}, {50, 10}, {30, 10}, false},
      {"between two pixel centres", {10, 10.6f}, {50, 10.6f}, {30, 11.4f}, false},
      {"not a number", {10, 10}, {nan, 20}, {30, 40}, false},
  };
  for (const auto& c : cases) {
    std::vector<Span> spans;
    TriangleSpans(c.a, c.b, c.c, 64, 64, spans);
    // Pixel centres lie at halves, so a triangle from y 10.6 to 11.4 passes between 10.5 and 11.5
    // and yields no row.
    EXPECT_EQ(!spans.empty(), c.any) << c.name;
    for (const Span& span : spans) {
      EXPECT_TRUE(span.y >= 0 && span.y < 64 && span.left >= 0 && span.left < span.right && span.right <= 64)
          << c.name;
    }
  }
  const PixelRect between = BoxPixels({-far, 10.6f}, {far, 11.4f}, 64, 64);
  EXPECT_EQ(between.top, between.bottom)
      << "a box between pixel centres covers none";
}

}  // namespace
}  // namespace hangar::app
