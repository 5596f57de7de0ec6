/*
 * Fills in shapes field by field, leaving the other fields at their defaults, and wraps a list of
 * them in shared art.
 */
#include "support/shapes.h"

namespace hangar {

Shape Rect(Vec2 center, Vec2 size, Color fill) {
  Shape s;
  s.kind = Shape::Kind::Rect;
  s.center = center;
  s.size = size;
  s.fill = fill;
  return s;
}

Shape Label(std::string text, Vec2 size, Color fill, Vec2 center) {
  Shape s;
  s.kind = Shape::Kind::Text;
  s.text = std::move(text);
  s.size = size;
  s.fill = fill;
  s.center = center;
  return s;
}

std::shared_ptr<const Art> ArtOf(std::vector<Shape> shapes) {
  auto art = std::make_shared<Art>();
  art->frameNames = {"default"};
  // Same key as in frameNames, the art's single frame.
  art->frames["default"].shapes = std::move(shapes);
  return art;
}

}  // namespace hangar
