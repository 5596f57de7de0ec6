#include "window/spans.h"

#include <algorithm>
#include <cmath>

namespace hangar::app {
namespace {

// The first pixel whose centre is at or past `edge`, kept within [0, limit].
int FirstCentreFrom(float edge, int limit) {
  const float from = edge - 0.5f;
  if (!(from > 0)) return 0;   // also catches NaN
  if (from >= static_cast<float>(limit)) return limit;
  const int whole = static_cast<int>(from);   // rounding up by hand: far cheaper than std::ceil here
  return whole + (from > static_cast<float>(whole));
}

// An edge as x along y, from its ends taken in one fixed order, so that both
// triangles on the edge find the very same x on every row.
struct Edge {
  Vec2 from;
  float slope;
  Edge(Vec2 p, Vec2 q) {
    if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
    from = p;
    slope = (q.x - p.x) / (q.y - p.y);
  }
  float At(float y) const { return from.x + (y - from.y) * slope; }
};

}  // namespace

void TriangleSpans(Vec2 a, Vec2 b, Vec2 c, int width, int height, std::vector<Span>& out) {
  for (const Vec2 p : {a, b, c})
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // Top to bottom: a highest (smallest y), c lowest.
  if (b.y < a.y) std::swap(a, b);
  if (c.y < a.y) std::swap(a, c);
  if (c.y < b.y) std::swap(b, c);
  if (!(c.y > a.y)) return;
  const int firstRow = FirstCentreFrom(a.y, height), endRow = FirstCentreFrom(c.y, height);
  if (firstRow >= endRow) return;
  const Edge across(a, c);   // the long edge, top to bottom
  const Edge upper(a, b), lower(b, c);
  for (int y = firstRow; y < endRow; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float x = across.At(yc), side = yc < b.y ? upper.At(yc) : lower.At(yc);
    const int left = FirstCentreFrom(std::min(x, side), width);
    const int right = FirstCentreFrom(std::max(x, side), width);
    if (left < right) out.push_back({y, left, right});
  }
}

PixelRect BoxPixels(Vec2 low, Vec2 high, int width, int height) {
  return {FirstCentreFrom(low.x, width), FirstCentreFrom(low.y, height), FirstCentreFrom(high.x, width),
          FirstCentreFrom(high.y, height)};
}

void SpanJoiner::Join(std::vector<Span>& spans) {
  const auto before = [](const Span& p, const Span& q) { return p.y != q.y ? p.y < q.y : p.left < q.left; };
  if (!std::is_sorted(spans.begin(), spans.end(), before)) {
    // By row in one pass over the rows the spans take (a row's spans keep their order),
    // then by left end within each row.
    const auto [low, high] = std::minmax_element(spans.begin(), spans.end(),
                                                 [](const Span& p, const Span& q) { return p.y < q.y; });
    const int top = low->y;
    rowStarts_.assign(static_cast<size_t>(high->y - top) + 2, 0);
    for (const Span& span : spans) ++rowStarts_[static_cast<size_t>(span.y - top) + 1];
    for (size_t row = 1; row < rowStarts_.size(); ++row) rowStarts_[row] += rowStarts_[row - 1];
    byRow_.resize(spans.size());
    for (const Span& span : spans) byRow_[static_cast<size_t>(rowStarts_[static_cast<size_t>(span.y - top)]++)] = span;
    for (size_t from = 0, to = 0; from < byRow_.size(); from = to) {
      for (to = from + 1; to < byRow_.size() && byRow_[to].y == byRow_[from].y;) ++to;
      std::sort(byRow_.begin() + static_cast<std::ptrdiff_t>(from), byRow_.begin() + static_cast<std::ptrdiff_t>(to),
                before);
    }
    spans.swap(byRow_);
  }
  size_t kept = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    if (kept > 0 && spans[kept - 1].y == spans[i].y && spans[kept - 1].right == spans[i].left) {
      spans[kept - 1].right = spans[i].right;
    } else {
      spans[kept++] = spans[i];
    }
  }
  spans.resize(kept);
}

}  // namespace hangar::app
