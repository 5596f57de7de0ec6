#pragma once
// Art made of shapes, for drawing tests: a rectangle, a label, and the art of
// one frame holding them.
#include <memory>
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/math.h"

namespace hangar {

Shape Rect(Vec2 center, Vec2 size, Color fill);
Shape Label(std::string text, Vec2 size, Color fill, Vec2 center = {});
std::shared_ptr<const Art> ArtOf(std::vector<Shape> shapes);

}  // namespace hangar
