// The canvas hands its backend 8-bit colours: each channel of the vertex colour
// times the tint, kept within 0..1, scaled to 0..255 and rounded half up; a
// channel that is not a number comes out 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frontend/canvas.h"

namespace hangar::app {
namespace {

// Keeps the colours of the untextured triangles handed over.
class RecordingBackend final : public DrawBackend {
 public:
  void Triangles(const std::vector<ScreenVertex>& triangles, const LabelImage*, bool) override {
    for (const ScreenVertex& v : triangles) colours.push_back(v.color);
  }
  bool FillsBoxes() const override { return true; }
  void Box(Vec2, Vec2, Rgba8 color) override { colours.push_back(color); }
  void Image(const ImagePart&) override {}
  const LabelImage* Label(const std::string&, int) override { return nullptr; }

  std::vector<Rgba8> colours;
};

TEST(CanvasColour, ChannelsAreClampedScaledAndRoundedHalfUp) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float value, tint;
    int expected;
  } cases[] = {
      {0, 1, 0},          {1, 1, 255},          {0.5f, 1, 128},      {0.25f, 1, 64},     {0.998f, 1, 254},
      {0.999f, 1, 255},   {1.6f / 255, 1, 2},   {1.4f / 255, 1, 1}, {-0.3f, 1, 0},      {2, 1, 255},
      {-inf, 1, 0},       {inf, 1, 255},        {1, 0.5f, 128},      {0.5f, 0.5f, 64},   {0.8f, 2, 255},
      {1, -1, 0},         {nan, 1, 0},          {1, nan, 0},
  };
  for (const auto& c : cases) {
    RecordingBackend backend;
    Canvas canvas(backend);
    const Color colour{c.value, c.value, c.value, 1};
    const Color tint{c.tint, c.tint, c.tint, 1};
    const std::vector<MeshVertex> triangle = {{{0, 0}, colour, {}}, {{4, 0}, colour, {}}, {{0, 4}, colour, {}}};
    canvas.Triangles(triangle, {}, tint);
    canvas.Box({0, 0}, {4, 4}, colour * tint);
    canvas.Flush();
    ASSERT_EQ(backend.colours.size(), 4u) << c.value << " tinted " << c.tint;
    for (const Rgba8 got : backend.colours) {
      EXPECT_EQ(got.r, c.expected) << c.value << " tinted " << c.tint;
      EXPECT_EQ(got.g, c.expected) << c.value << " tinted " << c.tint;
      EXPECT_EQ(got.b, c.expected) << c.value << " tinted " << c.tint;
      EXPECT_EQ(got.a, 255) << c.value << " tinted " << c.tint;
    }
  }
}

// Alpha goes by the same rule, and each channel keeps its own place.
TEST(CanvasColour, EachChannelKeepsItsPlace) {
  RecordingBackend backend;
  Canvas canvas(backend);
  const Color colour{1, 0.5f, 0, 0.25f};
  const std::vector<MeshVertex> triangle = {{{0, 0}, colour, {}}, {{4, 0}, colour, {}}, {{0, 4}, colour, {}}};
  canvas.Triangles(triangle, {}, Color::White());
  canvas.Triangles(triangle, {}, {0.5f, 1, 1, 2});
  canvas.Flush();
  ASSERT_EQ(backend.colours.size(), 6u);
  const Rgba8 untinted = backend.colours[0], tinted = backend.colours[3];
  EXPECT_EQ((std::vector<int>{untinted.r, untinted.g, untinted.b, untinted.a}), (std::vector<int>{255, 128, 0, 64}));
  EXPECT_EQ((std::vector<int>{tinted.r, tinted.g, tinted.b, tinted.a}), (std::vector<int>{128, 128, 0, 128}));
}

}  // namespace
}  // namespace hangar::app
