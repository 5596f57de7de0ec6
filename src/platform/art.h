#pragma once
// The drawable art of a sprite: named frames of simple shapes, in the object's local units.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace hangar {

struct Shape {
  enum class Kind { Rect, Ellipse, Polygon, Line, Text };
  Kind kind = Kind::Rect;
  Vec2 center;                  // Rect, Ellipse, Text
  Vec2 size{1, 1};              // Rect, Ellipse (full width and height); Text: size.y is the glyph height
  float cornerRadius = 0;       // Rect
  std::vector<Vec2> points;     // Polygon (closed), Line (open polyline)
  Color fill{1, 1, 1, 1};       // alpha 0: no fill
  Color outline{0, 0, 0, 0};    // alpha 0: no outline
  float outlineWidth = 0.05f;   // world units
  std::string text;             // Text
};

struct ArtFrame {
  std::vector<Shape> shapes;
};

// Shared, immutable after load: sprites point at it.
struct Art {
  std::vector<std::string> frameNames;         // in content order; frame numbers index this
  std::map<std::string, ArtFrame> frames;
  // A tool's or a part's working end in the art's units: the hammer's face,
  // the chalk's tip, the middle of a part. Aimed at the place the drop hint
  // arrow points at, it sets the tool off.
  std::optional<Vec2> workingEnd;
  int FrameNumber(const std::string& name) const;  // -1 when there is no such frame
};

}  // namespace hangar
