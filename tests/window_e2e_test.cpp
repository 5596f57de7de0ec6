// The game window: its drawing of the art vocabulary (on SDL's software
// renderer), its sound mixer, its pointer mapping, its PNG files, the
// screenshot command, and the real window under Xvfb driven by xdotool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef HANGAR_HAS_WINDOW

TEST(Window, NotBuilt) { GTEST_SKIP() << "this build has no SDL2 window"; }

#else

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "frontend/ad_overlay.h"
#include "frontend/mesh.h"
#include "frontend/sound_mixer.h"
#include "platform/ad_sdk.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "session/game_name.h"
#include "session/temp_folder.h"
#include "shell/parental_gate.h"
#include "support/game_content.h"
#include "support/game_harness.h"
#include "window/png.h"
#include "window/pointers.h"
#include "window/spans.h"
#include "window/view.h"

extern char** environ;

namespace hangar::app {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- shapes and drawing

Shape Rect(Vec2 center, Vec2 size, Color fill) {
  Shape s;
  s.kind = Shape::Kind::Rect;
  s.center = center;
  s.size = size;
  s.fill = fill;
  return s;
}

Shape Label(std::string text, Vec2 size, Color fill, Vec2 center = {}) {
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
  art->frames["default"].shapes = std::move(shapes);
  return art;
}

float TriangleArea(const std::vector<MeshVertex>& triangles) {
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return area;
}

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
  EXPECT_NEAR(TriangleArea(band), 2.2f * 2.2f - 1.8f * 1.8f, 1e-4);
}

TEST(WindowMesh, ClippingKeepsOnlyTheStripBetweenTheEdges) {
  std::vector<MeshVertex> square, clipped;
  FillPolygon({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, Color::White(), square);
  ClipTrianglesX(square, 1, 2.5f, clipped);
  EXPECT_NEAR(TriangleArea(clipped), 1.5f, 1e-5);
  for (const MeshVertex& v : clipped) {
    EXPECT_GE(v.position.x, 1 - 1e-5f);
    EXPECT_LE(v.position.x, 2.5f + 1e-5f);
  }
}

TEST(WindowMesh, FrameBoundsSpanEveryShape) {
  Shape ellipse = Rect({3, 0}, {1, 1}, Color::White());
  ellipse.kind = Shape::Kind::Ellipse;
  const FrameMesh mesh = TessellateFrame(ArtOf({Rect({-1, 0}, {2, 1}, Color::White()), ellipse})->frames.at("default"));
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
      EXPECT_NEAR(pixels, TriangleArea(triangles), TriangleArea(triangles) * 0.03f) << shape.name;

      SpanJoiner joiner;
      joiner.Join(spans);
      std::vector<int> joined(covered.size(), 0);
      for (size_t i = 0; i < spans.size(); ++i) {
        for (int x = spans[i].left; x < spans[i].right; ++x) ++joined[static_cast<size_t>(spans[i].y) * 64 + x];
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

// Draws a world on a small software target: 320x180, 18 pixels a world unit.
class WindowDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    view_ = std::make_unique<GameView>(renderer_, surface_);
    world_.screen().width = kWidth;
    world_.screen().height = kHeight;
  }
  void TearDown() override {
    view_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  Object& Sprite(const std::string& name, std::vector<Shape> shapes, Vec3 at = {}, int order = 0) {
    Object& o = world_.CreateObject(name);
    o.SetLocalPosition(at);
    hangar::Sprite& s = o.AddSprite();
    s.art = ArtOf(std::move(shapes));
    s.sortingOrder = order;
    return o;
  }

  void Draw() {
    view_->Draw(world_, 1);
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), kWidth * 4), 0);
  }

  // The drawn colour at a screen pixel, 0..255 a channel.
  SDL_Color At(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  SDL_Color AtWorld(Vec2 point) const {
    const Vec2 s = world_.WorldToScreen({point.x, point.y, 0});
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  int Count(SDL_Color colour) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color c = At(x, y);
        n += std::abs(c.r - colour.r) < 8 && std::abs(c.g - colour.g) < 8 && std::abs(c.b - colour.b) < 8;
      }
    return n;
  }

  World world_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<GameView> view_;
  std::vector<uint8_t> pixels_;
};

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
constexpr SDL_Color kBlack{0, 0, 0, 255}, kRedPixel{255, 0, 0, 255}, kBluePixel{0, 0, 255, 255};

bool SameColour(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

MATCHER_P(IsColour, expected, "") { return SameColour(arg, expected); }

// A software target of one pixel format, drawn by a view that writes rows of pixels
// itself (it knows the surface) or by one that hands them to SDL as rectangles.
struct FormatTarget {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  GameView view;
  FormatTarget(Uint32 format, bool knowsSurface)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, format)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        view(renderer, knowsSurface ? surface : nullptr) {}
  ~FormatTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<uint8_t> Draw(World& world) {
    view.Draw(world, 1);
    SDL_RenderFlush(renderer);
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    return {bytes, bytes + static_cast<ptrdiff_t>(surface->pitch) * surface->h};
  }
};

// Every scene mid-play, in the window's format and the screenshots': the rows written
// straight into the surface are the very bytes SDL's own fills give.
TEST(WindowDrawingFast, RowsWrittenDirectlyMatchSdlFillsInEveryScene) {
  const std::vector<int> scenes = GameContent().BuildIndices();
  ASSERT_FALSE(scenes.empty());
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGBA32}) {
    FormatTarget direct(format, true), filled(format, false);
    ASSERT_NE(direct.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(filled.renderer, nullptr) << SDL_GetError();
    for (const int scene : scenes) {
      GameHarness game;
      game.world().screen().width = 640;
      game.world().screen().height = 360;
      game.LoadScene(scene);
      for (const double seconds : {0.5, 2.5}) {
        game.RunSeconds(seconds);
        EXPECT_TRUE(direct.Draw(game.world()) == filled.Draw(game.world()))
            << "scene " << scene << " at " << game.world().gameTime() << " s in " << SDL_GetPixelFormatName(format);
      }
    }
  }
}

TEST_F(WindowDrawing, TintMultipliesTheShapeColours) {
  Object& box = Sprite("box", {Rect({0, 0}, {2, 2}, {0.5f, 1, 1, 1})});
  box.sprite()->color = {1, 0.5f, 0, 1};
  Draw();
  EXPECT_THAT(AtWorld({0, 0}), IsColour(SDL_Color{128, 128, 0, 255}));
}

TEST_F(WindowDrawing, HigherSortingOrderDrawsOnTopAndTiesGoToTheLaterObject) {
  const struct {
    int firstOrder, secondOrder;
    SDL_Color top;
  } cases[] = {{0, 0, kBluePixel}, {1, 0, kRedPixel}, {0, 1, kBluePixel}, {-3, -5, kRedPixel}};
  for (const auto& c : cases) {
    for (Object* o : world_.Objects()) o->Destroy();
    world_.Frame(0);
    Sprite("first", {Rect({0, 0}, {2, 2}, kRed)}, {}, c.firstOrder);
    Sprite("second", {Rect({0, 0}, {2, 2}, kBlue)}, {}, c.secondOrder);
    Draw();
    EXPECT_THAT(AtWorld({0, 0}), IsColour(c.top)) << c.firstOrder << " " << c.secondOrder;
  }
}

TEST_F(WindowDrawing, TransparentOrInactiveSpritesDrawNothing) {
  Sprite("clear", {Rect({-3, 0}, {2, 2}, kRed)}).sprite()->color.a = 0;
  Object& parent = world_.CreateObject("parent");
  Sprite("child", {Rect({3, 0}, {2, 2}, kRed)}).SetParent(&parent);
  parent.SetActive(false);
  Draw();
  EXPECT_EQ(Count(kRedPixel), 0);
}

TEST_F(WindowDrawing, TheWholeWorldTransformApplies) {
  const struct {
    const char* name;
    Vec3 euler, scale;
    Vec2 inside, outside;
  } cases[] = {
      {"plain", {}, {1, 1, 1}, {1.8f, 0}, {2.3f, 0}},
      {"turned about y: narrower", {0, 60, 0}, {1, 1, 1}, {0.8f, 0}, {1.3f, 0}},
      {"turned about z: on its side", {0, 0, 90}, {1, 1, 1}, {0, 1.8f}, {1.8f, 0}},
      {"scaled", {}, {2, 0.5f, 1}, {3.6f, 0}, {0, 0.8f}},
  };
  for (const auto& c : cases) {
    for (Object* o : world_.Objects()) o->Destroy();
    world_.Frame(0);
    Object& door = Sprite("door", {Rect({0, 0}, {4, 2}, kRed)});
    door.SetLocalEuler(c.euler);
    door.SetLocalScale(c.scale);
    Draw();
    EXPECT_THAT(AtWorld(c.inside), IsColour(kRedPixel)) << c.name;
    EXPECT_THAT(AtWorld(c.outside), IsColour(kBlack)) << c.name;
  }
}

TEST_F(WindowDrawing, ShapesLeaveNoGapWhereverTheyStand) {
  Shape body = Rect({0, 0}, {1, 2}, kRed);
  body.cornerRadius = 0.35f;   // the straight middle is a rectangle of triangles between the rounded ends
  for (int step = 0; step < 20; ++step) {
    const float y = static_cast<float>(step) / 20 / 18;   // a twentieth of a pixel a step
    Object& o = Sprite("body", {body}, {0.02f, y, 0});
    Draw();
    int gaps = 0;
    for (float at = y - 0.9f; at < y + 0.9f; at += 1.0f / 36) gaps += !SameColour(AtWorld({0, at}), kRedPixel);
    EXPECT_EQ(gaps, 0) << "at y = " << y;
    o.Destroy();
    world_.Frame(0);
  }
}

TEST_F(WindowDrawing, RectanglesSideBySideMeetWithoutAGap) {
  for (int step = 0; step < 20; ++step) {
    const float x = static_cast<float>(step) / 20 / 18;   // a twentieth of a pixel a step
    Object& o = Sprite("halves", {Rect({-0.53f, 0}, {1.06f, 1}, kRed), Rect({0.53f, 0}, {1.06f, 1}, kRed)}, {x, 0, 0});
    Draw();
    int gaps = 0;
    for (float at = x - 1; at < x + 1; at += 1.0f / 36) gaps += !SameColour(AtWorld({at, 0}), kRedPixel);
    EXPECT_EQ(gaps, 0) << "at x = " << x;
    o.Destroy();
    world_.Frame(0);
  }
}

// Translucent shapes blend once on every pixel: no seam where their triangles, or a
// triangle and a box, meet, at the renderer's own scale or any other.
TEST_F(WindowDrawing, ATranslucentShapeBlendsEvenlyAtAnyScale) {
  Shape bar = Rect({0, 0}, {6, 3}, {1, 0, 0, 0.5f});
  bar.cornerRadius = 0.8f;
  Shape ring;
  ring.kind = Shape::Kind::Ellipse;
  ring.center = {0, 0};
  ring.size = {2.5f, 2.5f};
  ring.fill = {0, 0, 1, 0.5f};
  Shape plain = Rect({3.5f, 0}, {1, 3}, {1, 0, 0, 0.5f});   // a box against the bar's straight side
  Sprite("shapes", {bar, ring, plain}, {0.013f, 0.029f, 0});
  for (const float scale : {1.0f, 1.37f, 0.61f}) {
    SDL_RenderSetScale(renderer_, scale, scale);
    Draw();
    std::map<std::tuple<int, int, int>, int> colours;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color c = At(x, y);
        ++colours[{c.r, c.g, c.b}];
      }
    // Black, the half red bar and box, and the ring over it: nothing else.
    EXPECT_EQ(colours.size(), 3u) << "at scale " << scale;
    EXPECT_EQ(colours.count({255, 0, 0}), 0u) << "blended twice at scale " << scale;
  }
  SDL_RenderSetScale(renderer_, 1, 1);
}

TEST_F(WindowDrawing, FillAmountClipsFromTheLeftOfTheArt) {
  for (const float radius : {0.0f, 0.3f}) {   // a plain rectangle is filled as such, a rounded one as triangles
    Shape bar = Rect({0, 0}, {4, 1}, kRed);
    bar.cornerRadius = radius;
    Object& o = Sprite("bar", {bar});
    o.sprite()->fillAmount = 0.25f;   // up to x = -1
    Draw();
    EXPECT_THAT(AtWorld({-1.5f, 0}), IsColour(kRedPixel)) << radius;
    EXPECT_THAT(AtWorld({-0.5f, 0}), IsColour(kBlack)) << radius;
    EXPECT_THAT(AtWorld({1.5f, 0}), IsColour(kBlack)) << radius;
    o.Destroy();
    world_.Frame(0);
  }
}

TEST_F(WindowDrawing, TextureOffsetScrollsTheArtAroundItsBounds) {
  // Red on the left half of [-2, 2], blue on the right.
  const struct {
    float offset;
    SDL_Color at[4];   // at x = -1.5, -0.5, 0.5, 1.5
  } cases[] = {
      {0, {kRedPixel, kRedPixel, kBluePixel, kBluePixel}},
      {0.5f, {kBluePixel, kBluePixel, kRedPixel, kRedPixel}},
      {0.25f, {kRedPixel, kBluePixel, kBluePixel, kRedPixel}},
      {1.25f, {kRedPixel, kBluePixel, kBluePixel, kRedPixel}},
      {-0.75f, {kRedPixel, kBluePixel, kBluePixel, kRedPixel}},
  };
  Object& strip = Sprite("strip", {Rect({-1, 0}, {2, 1}, kRed), Rect({1, 0}, {2, 1}, kBlue)});
  for (const auto& c : cases) {
    strip.sprite()->textureOffset = {c.offset, 0};
    Draw();
    const float xs[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
    for (int i = 0; i < 4; ++i) EXPECT_THAT(AtWorld({xs[i], 0}), IsColour(c.at[i])) << c.offset << " at " << xs[i];
    EXPECT_THAT(AtWorld({2.4f, 0}), IsColour(kBlack)) << c.offset;
  }
}

TEST_F(WindowDrawing, TheMainCameraPansTheView) {
  Object& camera = world_.CreateObject("camera");
  camera.AddCamera();
  camera.SetLocalPosition({4, 0, -10});
  Sprite("box", {Rect({0, 0}, {1, 1}, kRed)}, {4, 0, 0});
  Draw();
  EXPECT_THAT(At(kWidth / 2, kHeight / 2), IsColour(kRedPixel));
}

TEST_F(WindowDrawing, ALabelKeepsItsPlaceAmongTheShapes) {
  Shape label = Label("Hi", {1, 2}, Color::White(), {-4, 0});
  Sprite("covered", {Rect({-4, 0}, {3, 3}, kRed), label, Rect({-4, 0}, {3, 3}, kBlue)});
  Draw();
  const int white = Count({255, 255, 255, 255});
  EXPECT_EQ(white, 0) << "the label shows through the shape drawn after it";

  label.center = {4, 0};
  Sprite("shown", {Rect({4, 0}, {3, 3}, kRed), label});
  Draw();
  EXPECT_GT(Count({255, 255, 255, 255}), 20) << "no glyphs drawn (is fonts-dejavu-core installed?)";
}

// Upright labels are copied, not drawn as triangles: mirrored with their sprite, cut
// by its fill amount and tinted by its colour all the same.
TEST_F(WindowDrawing, AnUprightLabelIsMirroredCutAndTintedWithItsSprite) {
  Object& o = Sprite("label", {Label("Fly", {1, 3}, Color::White())});
  const auto ink = [&](int x, int y) { return At(x, y).r > 128; };
  Draw();
  std::vector<bool> upright(static_cast<size_t>(kWidth) * kHeight);
  int inked = 0, leftOfCentre = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      upright[static_cast<size_t>(y) * kWidth + x] = ink(x, y);
      inked += ink(x, y);
      leftOfCentre += ink(x, y) && x < kWidth / 2;
    }
  ASSERT_GT(inked, 100) << "no glyphs drawn (is fonts-dejavu-core installed?)";

  o.SetLocalScale({-1, 1, 1});
  Draw();
  int matched = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) matched += ink(x, y) && upright[static_cast<size_t>(y) * kWidth + (kWidth - 1 - x)];
  EXPECT_GT(matched, inked * 9 / 10) << "the mirrored label is the upright one turned over";

  o.SetLocalScale({1, 1, 1});
  o.sprite()->fillAmount = 0.5f;
  o.sprite()->color = {1, 0, 0, 1};
  Draw();
  int shown = 0, beyondTheFill = 0, white = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      shown += ink(x, y);
      beyondTheFill += ink(x, y) && x > kWidth / 2 + 1;
      white += At(x, y).g > 128;
    }
  EXPECT_NEAR(shown, leftOfCentre, inked / 20) << "only the left half is filled";
  EXPECT_EQ(beyondTheFill, 0);
  EXPECT_EQ(white, 0) << "the sprite's colour tints the label";
}

// A sprite held at zero scale (a text waiting to pop up) leaves no dot behind:
// neither its boxes, its outlines nor its labels.
TEST_F(WindowDrawing, ASpriteScaledToNothingDrawsNothing) {
  const Shape label = Label("Hi", {1, 2}, kRed);
  Shape outlined = Rect({0, 0}, {3, 2}, kRed);
  outlined.outline = kRed;
  for (const Vec3 scale : {Vec3{0, 0, 1}, Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
    for (Object* o : world_.Objects()) o->Destroy();
    world_.Frame(0);
    Sprite("text", {Rect({0, 0}, {3, 2}, kRed), outlined, label}).SetLocalScale(scale);
    Draw();
    EXPECT_EQ(Count(kRedPixel), 0) << scale.x << " " << scale.y;
  }
}

TEST_F(WindowDrawing, ParticlesBurstInTheirStartColourWhilePlaying) {
  Object& sparks = world_.CreateObject("sparks");
  ParticleEffect& effect = sparks.AddParticles();
  effect.startColor = {0, 1, 0, 1};
  effect.duration = 1;
  effect.speed = 3;
  effect.Play();
  world_.Frame(0.05);
  Draw();
  EXPECT_GT(Count({0, 255, 0, 255}), 0);
  world_.Frame(1);
  Draw();
  EXPECT_EQ(Count({0, 255, 0, 255}), 0) << "the burst is over";
}

// ---------------------------------------------------------------- the ad placeholders

class WindowAds : public WindowDrawing {
 protected:
  void SetUp() override {
    WindowDrawing::SetUp();
    ads::Settings settings;
    settings.fillRate = 1;
    settings.latency = 0;
    settings.fullScreenSeconds = 0;
    sdk_ = std::make_unique<ads::Sdk>(settings, 1, [](const std::string&) {});
    sdk_->SetOnline(true);
    world_.SetAds(sdk_.get());
    Sprite("backdrop", {Rect({0, 0}, {18, 10}, kBlue)});
  }
  void Pump() { sdk_->Pump(clock_ += 0.1); }

  std::unique_ptr<ads::Sdk> sdk_;
  double clock_ = 0;
};

TEST_F(WindowAds, TheBannerIsAStripAcrossTheTopThatTakesItsPresses) {
  auto banner = sdk_->CreateBanner("unit", ads::BannerSize::AdaptiveFullWidth, ads::BannerPosition::Top);
  banner->Load({});
  Pump();
  ASSERT_TRUE(sdk_->BannerShowing());
  Draw();
  const AdLayout layout({kWidth, kHeight});
  EXPECT_THAT(At(kWidth - 2, 1), ::testing::Not(IsColour(kBluePixel)));
  EXPECT_THAT(At(kWidth - 2, static_cast<int>(layout.bannerHeight) + 2), IsColour(kBluePixel));
  EXPECT_TRUE(AdTakesPress(*sdk_, {kWidth, kHeight}, {10, 2}));
  EXPECT_FALSE(AdTakesPress(*sdk_, {kWidth, kHeight}, {10, layout.bannerHeight + 2}));
  banner->Hide();
  Draw();
  EXPECT_THAT(At(kWidth - 2, 1), IsColour(kBluePixel));
}

TEST_F(WindowAds, AFullScreenAdCoversEverythingUntilItsCloseButtonIsPressed) {
  auto ad = sdk_->CreateInterstitial("unit");
  ad->Load({});
  Pump();
  ad->Show();
  Pump();
  ASSERT_TRUE(sdk_->FullScreenShowing());
  Draw();
  EXPECT_EQ(Count(kBluePixel), 0);

  const AdLayout layout({kWidth, kHeight});
  EXPECT_TRUE(AdTakesPress(*sdk_, {kWidth, kHeight}, {kWidth / 2, kHeight / 2}));
  EXPECT_TRUE(sdk_->FullScreenShowing()) << "only the close button closes it";
  EXPECT_TRUE(AdTakesPress(*sdk_, {kWidth, kHeight}, layout.closeCenter));
  EXPECT_FALSE(sdk_->FullScreenShowing());
  Draw();
  EXPECT_GT(Count(kBluePixel), kWidth * kHeight / 2);
}

// ---------------------------------------------------------------- sound

int SignChanges(const std::vector<float>& samples, size_t from, size_t to) {
  int changes = 0;
  for (size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0);
  return changes;
}

TEST(WindowSound, ClipsAreSynthesisedToTheirLengthPitchAndVolume) {
  ClipDescription tone;
  tone.frequency = 440;
  tone.volume = 0.25f;
  tone.length = 0.5;
  const std::vector<float> samples = SynthesizeClip(tone, 8000);
  ASSERT_EQ(samples.size(), 4000u);
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  EXPECT_NEAR(loudest, 0.25f, 0.01f);
  EXPECT_NEAR(SignChanges(samples, 0, samples.size()), 440, 3);
  EXPECT_LT(std::fabs(samples.front()), 0.01f);
  EXPECT_LT(std::fabs(samples.back()), 0.01f);

  ClipDescription chirp = tone;
  chirp.kind = ClipDescription::Kind::Chirp;
  chirp.frequency = 200;
  chirp.endFrequency = 800;
  const std::vector<float> sweep = SynthesizeClip(chirp, 8000);
  EXPECT_GT(SignChanges(sweep, 3000, 4000), 2 * SignChanges(sweep, 0, 1000));

  ClipDescription noise = tone;
  noise.kind = ClipDescription::Kind::Noise;
  EXPECT_GT(SignChanges(SynthesizeClip(noise, 8000), 0, 4000), 1000);
}

class WindowSoundMixer : public ::testing::Test {
 protected:
  static constexpr int kRate = 1000;

  void SetUp() override {
    world_.SetSoundSink([this](const SoundEvent& event) { mixer_.Heard(world_, event); });
  }
  AudioSource& Source(const std::string& name, double length, bool loop) {
    AudioSource& a = world_.CreateObject(name).AddAudio();
    a.clip.length = length;
    a.loop = loop;
    return a;
  }
  void Frame(double dt) {
    world_.Frame(dt);
    mixer_.Sync(world_);
  }
  // The loudest sample of the next `seconds` of output.
  float Mix(double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    mixer_.Mix(out.data(), static_cast<int>(out.size()));
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    return loudest;
  }

  World world_;
  SoundMixer mixer_{kRate};
};

TEST_F(WindowSoundMixer, AOneShotPlaysOutInFull) {
  AudioSource& click = Source("click", 0.08, false);
  click.Play();
  Frame(0.1);   // the clip is over in game time before the mixer first sees it
  EXPECT_EQ(mixer_.voices(), 1u);
  Frame(0.1);
  Mix(0.05);
  EXPECT_EQ(mixer_.voices(), 1u) << "cut short when game time passed its end";
  Mix(0.05);
  EXPECT_EQ(mixer_.voices(), 0u);
}

TEST_F(WindowSoundMixer, ALoopPlaysUntilItsSourceStopsOrGoes) {
  AudioSource& music = Source("music", 0.2, true);
  music.Play();
  Frame(0.1);
  Mix(1);
  EXPECT_EQ(mixer_.voices(), 1u);
  music.Stop();
  Frame(0.1);
  EXPECT_EQ(mixer_.fadingVoices(), 1u);
  Mix(0.1);
  EXPECT_EQ(mixer_.voices(), 0u);

  music.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u);
  world_.Find("music")->Destroy();
  Frame(0.1);
  EXPECT_EQ(mixer_.fadingVoices(), 1u);
}

TEST_F(WindowSoundMixer, PlayingASourceThatPlaysLeavesItPlayingAndAnEndedOneStartsAgain) {
  AudioSource& cheer = Source("cheer", 1, false);
  cheer.Play();
  Frame(0.1);
  cheer.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u);
  EXPECT_EQ(mixer_.fadingVoices(), 0u);
  Frame(1);
  Mix(1.5);
  cheer.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u) << "the first voice played out, the second is new";
  EXPECT_GT(Mix(0.2), 0.1f);
}

TEST_F(WindowSoundMixer, AOneShotStartedAsItsObjectGoesPlaysToItsEndAndALoopFades) {
  AudioSource& click = Source("click", 0.3, false);
  AudioSource& hum = Source("hum", 0.3, true);
  click.Play();
  hum.Play();
  world_.Find("click")->Destroy();
  world_.Find("hum")->Destroy();
  Frame(0.1);   // both objects go at the end of the frame that started them
  EXPECT_EQ(mixer_.voices(), 2u);
  EXPECT_EQ(mixer_.fadingVoices(), 1u) << "the loop has no end of its own";
  EXPECT_GT(Mix(0.2), 0.1f);
  Mix(0.2);
  EXPECT_EQ(mixer_.voices(), 0u);
}

TEST_F(WindowSoundMixer, EachOfTwoSourcesOfOneNameIsHeardAsItself) {
  AudioSource& first = Source("hamersound", 1, true);
  AudioSource& second = Source("hamersound", 1, true);
  second.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u);
  EXPECT_EQ(mixer_.fadingVoices(), 0u) << "the playing loop was taken for the silent one of its name";
  EXPECT_GT(Mix(0.2), 0.1f);

  first.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 2u);
  first.Stop();
  Frame(0.1);
  EXPECT_EQ(mixer_.fadingVoices(), 1u);
  Mix(0.1);
  EXPECT_EQ(mixer_.voices(), 1u) << "the second loop plays on";
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(WindowSoundMixer, MutingSilencesMusicAndSoundsEachWhileTheyRunOn) {
  AudioSource& music = Source("bgsound", 2, true);
  music.clip.kind = ClipDescription::Kind::Tune;
  music.Play();
  Frame(0.1);
  EXPECT_GT(Mix(0.5), 0.05f);
  mixer_.SetMuted(true, false);
  EXPECT_EQ(Mix(0.5), 0.0f);
  AudioSource& click = Source("click", 0.3, false);
  click.clip.kind = ClipDescription::Kind::Click;
  click.Play();
  Frame(0.1);
  EXPECT_GT(Mix(0.1), 0.05f) << "sounds still play";
  mixer_.SetMuted(true, true);
  click.Play();
  Frame(0.5);
  click.Play();
  Frame(0.1);
  EXPECT_EQ(Mix(0.2), 0.0f);
  EXPECT_EQ(mixer_.voices(), 2u) << "muted voices run on";
  mixer_.SetMuted(false, false);
  EXPECT_GT(Mix(0.1), 0.05f) << "the music comes back where it is";
}

// ---------------------------------------------------------------- pointers

class WindowPointers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // Queues the events, then maps all that come out of the queue.
  std::vector<PointerAction> Through(PointerMapper& mapper, std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    std::vector<PointerAction> actions;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (auto action = mapper.Map(e)) actions.push_back(*action);
    return actions;
  }
  static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

using Kind = PointerAction::Kind;

TEST_F(WindowPointers, TheLeftMouseButtonIsPointerZero) {
  PointerMapper mapper([](float x, float y) { return Vec2{x, y}; });
  const auto actions = Through(mapper, {Motion(5, 5), Button(SDL_MOUSEBUTTONDOWN, 10, 20),
                                        Button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), Motion(30, 40),
                                        Button(SDL_MOUSEBUTTONUP, 30, 40), Motion(50, 50)});
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].kind, Kind::Press);
  EXPECT_EQ(actions[0].at, (Vec2{10, 20}));
  EXPECT_EQ(actions[1].kind, Kind::Move);
  EXPECT_EQ(actions[1].at, (Vec2{30, 40}));
  EXPECT_EQ(actions[2].kind, Kind::Release);
  for (const PointerAction& a : actions) EXPECT_EQ(a.pointer, 0);
}

TEST_F(WindowPointers, ATouchCountsOnceAndEachFingerGetsTheSmallestFreeNumber) {
  // Positions in the window (0..1) come out times 100, so the finger's own position shows.
  PointerMapper mapper([](float x, float y) { return Vec2{x * 100, y * 100}; });
  const auto actions =
      Through(mapper, {Finger(SDL_FINGERDOWN, 7, 0.1f, 0.2f), Button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                       Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.3f, 0.2f),
                       Finger(SDL_FINGERUP, 7, 0.3f, 0.2f), Finger(SDL_FINGERDOWN, 4, 0.9f, -0.1f),
                       Motion(2, 2, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
  const struct {
    Kind kind;
    int pointer;
    Vec2 at;
  } expected[] = {{Kind::Press, 1, {10, 20}}, {Kind::Press, 2, {50, 50}}, {Kind::Move, 1, {30, 20}},
                  {Kind::Release, 1, {}},     {Kind::Press, 1, {90, -10}}, {Kind::Release, 2, {}}};
  ASSERT_EQ(actions.size(), std::size(expected));
  for (size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i].kind, expected[i].kind) << i;
    EXPECT_EQ(actions[i].pointer, expected[i].pointer) << i;
    if (expected[i].kind != Kind::Release) {
      EXPECT_NEAR(actions[i].at.x, expected[i].at.x, 1e-4) << i;
      EXPECT_NEAR(actions[i].at.y, expected[i].at.y, 1e-4) << i;
    }
  }
}

// ---------------------------------------------------------------- PNG files

TEST(WindowPng, APictureReadsBackPixelForPixelAndIsCompressed) {
  constexpr int kW = 300, kH = 250;
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i / 4) % kW < 150 ? 40 : 200);
  std::string error;
  const std::vector<uint8_t> png = EncodePng(kW, kH, rgba, error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_LT(png.size(), rgba.size() / 50) << "two flat halves compress well";

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, static_cast<png_uint_32>(kW));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(kH));
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "the pictures are opaque RGB";
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], i % 4 == 3 ? 255 : rgba[i]) << "byte " << i;
}

TEST(WindowPng, TooFewPixelsAreRefusedWithTheReason) {
  std::string error;
  const std::vector<uint8_t> few(10);
  EXPECT_TRUE(EncodePng(4, 4, few, error).empty());
  EXPECT_THAT(error, ::testing::HasSubstr("needs 64 bytes of pixels, got 10"));
}

// ---------------------------------------------------------------- the executable

struct PngSize {
  png_uint_32 width, height;
};

// The size of a PNG file as libpng reads it; none (with the reason in the test log) when it is no PNG file.
std::optional<PngSize> SizeOfPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << file << ": " << image.message;
    return std::nullopt;
  }
  const PngSize size{image.width, image.height};
  png_image_free(&image);
  return size;
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A child process with the test's environment plus `extra` ("NAME=value"),
// its output in files; killed (by its own id) if it is still running at the end.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& extra, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    env_ = extra;
    for (char** e = environ; *e; ++e) env_.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = output.string() + ".out", err = output.string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !exitCode_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  // The exit code once it has ended within `seconds`.
  std::optional<int> Wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!exitCode_ && pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() > deadline) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return exitCode_;
  }

 private:
  std::vector<std::string> env_;
  pid_t pid_ = 0;
  std::optional<int> exitCode_;
};

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    folder_ = TemporaryFolder::Create(error);
    ASSERT_TRUE(folder_) << error;
  }
  fs::path Path(const std::string& name) const { return folder_->path() / name; }

  std::unique_ptr<TemporaryFolder> folder_;
};

TEST_F(WindowProgram, ScreenshotsArePicturesOfEachSceneAsked) {
  Child run({HANGAR_BINARY, "--screenshot", Path("shots").string(), "--scene", "2", "--scene", "0"}, {},
            Path("screenshot"));
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.Wait(120), 0) << Joined(ReadLines(Path("screenshot.err")));
  for (const char* name : {"scene-0.png", "scene-2.png"}) {
    const std::optional<PngSize> size = SizeOfPng(Path("shots") / name);
    ASSERT_TRUE(size) << name;
    EXPECT_EQ(size->width, 1280u) << name;
    EXPECT_EQ(size->height, 720u) << name;
  }
  EXPECT_FALSE(fs::exists(Path("shots") / "scene-1.png"));

  Child missing({HANGAR_BINARY, "--screenshot", Path("shots").string(), "--scene", "999"}, {}, Path("missing"));
  EXPECT_EQ(missing.Wait(120), 2);
  EXPECT_NE(Joined(ReadLines(Path("missing.err"))).find("no scene file for build index 999"), std::string::npos);
}

TEST_F(WindowProgram, TheLargestLabelsAndBurstsTheContentAcceptsAreDrawn) {
  // The longest, tallest label, also scaled far up and turned, and the largest burst.
  const std::string content = (fs::path(HANGAR_TEST_FIXTURES) / "window" / "largest").string();
  Child run({HANGAR_BINARY, "--content", content, "--screenshot", Path("shots").string(), "--scene", "0", "--scene",
             "1", "--scene", "2", "--scene", "3", "--seconds", "0.5"},
            {}, Path("largest"));
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.Wait(120), 0) << Joined(ReadLines(Path("largest.err")));
  for (const char* name : {"scene-0.png", "scene-1.png", "scene-2.png", "scene-3.png"})
    EXPECT_TRUE(SizeOfPng(Path("shots") / name)) << name;
}

// The RGBA pixel at (x, y) of a PNG file.
std::array<uint8_t, 4> PixelOf(const fs::path& file, int x, int y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST_F(WindowProgram, APictureWaitsForTheSceneToSettleOrIsTakenAtTheTimeAsked) {
  Child settled({HANGAR_BINARY, "--screenshot", Path("settled").string(), "--scene", "2"}, {}, Path("settled"));
  Child early({HANGAR_BINARY, "--screenshot", Path("early").string(), "--scene", "2", "--at", "0.5"}, {}, Path("early"));
  ASSERT_EQ(settled.Wait(120), 0);
  ASSERT_EQ(early.Wait(120), 0);
  // The green ring of the play button below its centre where it comes to rest (-0.78, -1.98): in the
  // settled menu it is there; half a second in, the floor.
  const int x = static_cast<int>((-0.78 + 80.0 / 9) / (160.0 / 9) * 1280), y = static_cast<int>((5 + 2.73) / 10 * 720);
  const std::array<uint8_t, 4> there = PixelOf(Path("settled") / "scene-2.png", x, y);
  const std::array<uint8_t, 4> notYet = PixelOf(Path("early") / "scene-2.png", x, y);
  EXPECT_GT(there[1], there[0] + 60) << "green: the play button";
  EXPECT_LT(notYet[1], notYet[0] + 30) << "the floor: the button has not come in";
}

// The real window on a private X server, driven by xdotool as a player would.
class WindowEndToEnd : public WindowProgram {
 protected:
  static constexpr double kPatience = 60;   // seconds: a slow machine, or one shared with a build

  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowProgram::SetUp();
    StartServer();
  }

  void TearDown() override {
    window_.reset();
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  // Xvfb on a display number of its own choosing (-displayfd), so parallel tests never meet.
  void StartServer() {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string fd = std::to_string(ends[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // Nothing of the test's own output is handed on: ctest waits for its pipe to close, and a server
    // that outlives a test that died would hold it open.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    ASSERT_EQ(spawned, 0) << "cannot start Xvfb";
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, static_cast<int>(kPatience * 1000)) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display number";
    display_ = ":" + number;
  }

  // Runs an X client to its end; its standard output.
  std::string X(std::vector<std::string> args) {
    const fs::path output = Path("x-client");
    Child client(args, {"DISPLAY=" + display_}, output);
    EXPECT_EQ(client.Wait(kPatience), 0) << args[0] << " " << args[1];
    std::ifstream in(output.string() + ".out");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void StartWindow(int scene, const std::string& audioDriver = "dummy") {
    // In sanitizer builds the window's process ends with what the X and D-Bus libraries that SDL loads
    // (and unloads) keep to the end, which cannot be told apart from a leak of ours there. The
    // drawing tests above run the window's own code under the leak checker instead.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    window_ = std::make_unique<Child>(
        std::vector<std::string>{HANGAR_BINARY, "--scene", std::to_string(scene), "--profile", Path("profile").string()},
        std::vector<std::string>{
            "DISPLAY=" + display_, "SDL_AUDIODRIVER=" + audioDriver, "SDL_DISKAUDIOFILE=" + Path("audio.raw").string(),
            "HANGAR_TRACE_FILE=" + Path("trace.txt").string(),
            "ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0"},
        Path("window"));
    ASSERT_TRUE(window_->started());
    const std::string id = X({"xdotool", "search", "--sync", "--name", "^Little Hangar$"});
    windowId_ = id.substr(0, id.find('\n'));
    ASSERT_FALSE(windowId_.empty());
  }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Geometry WindowGeometry() {
    Geometry g;
    std::istringstream lines(X({"xdotool", "getwindowgeometry", "--shell", windowId_}));
    for (std::string line; std::getline(lines, line);) {
      const std::string key = line.substr(0, line.find('='));
      const int value = std::atoi(line.substr(line.find('=') + 1).c_str());
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }

  // The root-window point of a world point, by the world's own camera math at
  // the window's size (the scenes here keep the camera at its start).
  std::pair<int, int> ScreenPoint(Vec2 world) {
    const Geometry g = WindowGeometry();
    World math;
    math.screen().width = g.width;
    math.screen().height = g.height;
    const Vec2 p = math.WorldToScreen({world.x, world.y, 0});
    return {g.x + static_cast<int>(std::lround(p.x)), g.y + static_cast<int>(std::lround(p.y))};
  }

  // Pointer first, then a plain press and release: a click aimed with --window lands at (0,0).
  void Tap(std::pair<int, int> at) {
    X({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
    X({"xdotool", "mousedown", "1"});
    X({"xdotool", "mouseup", "1"});
  }

  // Repeats `act` until the trace shows what `done` looks for; the trace, or nothing when it never came.
  std::optional<std::vector<std::string>> Until(const std::function<bool(const std::vector<std::string>&)>& done,
                                                const std::function<void()>& act) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    while (std::chrono::steady_clock::now() < deadline) {
      act();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const std::vector<std::string> trace = ReadLines(Path("trace.txt"));
      if (done(trace)) return trace;
      if (window_->Wait(0)) break;
    }
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> Until(const std::string& text, const std::function<void()>& act) {
    return Until([&text](const std::vector<std::string>& trace) { return Joined(trace).find(text) != std::string::npos; },
                 act);
  }

  void KeepScreenshot(const std::string& name) {
    if (!OnPath("import")) return;
    const fs::path file = fs::current_path() / name;
    X({"import", "-window", "root", file.string()});
    std::cout << "window picture: " << file.string() << '\n';
  }

  std::string display_;
  pid_t server_ = 0;
  std::unique_ptr<Child> window_;
  std::string windowId_;
};

// Each "input press X Y" line, as world coordinates.
std::vector<Vec2> Presses(const std::vector<std::string>& trace) {
  std::vector<Vec2> presses;
  for (const std::string& line : trace) {
    const size_t at = line.find(" input press ");
    if (at == std::string::npos) continue;
    std::istringstream numbers(line.substr(at + 13));
    Vec2 p;
    numbers >> p.x >> p.y;
    presses.push_back(p);
  }
  return presses;
}

TEST_F(WindowEndToEnd, TappingPlayInALetterboxedWindowLeavesTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(StartWindow(2));
  // Taller than 16:9: bands above and below the game.
  X({"xdotool", "windowsize", "--sync", windowId_, "1000", "800"});
  const Geometry g = WindowGeometry();
  ASSERT_EQ(g.width, 1000);
  ASSERT_EQ(g.height, 800);

  // In the top band, until the window has taken in its new size: the press lands above the view.
  auto aboveTheView = [](const std::vector<std::string>& trace) {
    const std::vector<Vec2> presses = Presses(trace);
    return !presses.empty() && presses.back().y > 5;
  };
  ASSERT_TRUE(Until(aboveTheView, [&] { Tap({g.x + g.width / 2, g.y + 20}); }))
      << Joined(ReadLines(Path("trace.txt")));

  const Vec2 play{-0.78f, -1.98f};   // where the play button comes to rest after the intro
  const auto trace = Until(" load 1", [&] { Tap(ScreenPoint(play)); });
  KeepScreenshot("window_e2e.png");
  ASSERT_TRUE(trace) << Joined(ReadLines(Path("trace.txt"))) << Joined(ReadLines(Path("window.err")));
  const std::vector<Vec2> presses = Presses(*trace);
  EXPECT_NEAR(presses.back().x, play.x, 0.05);
  EXPECT_NEAR(presses.back().y, play.y, 0.05);
  const std::string text = Joined(*trace);
  EXPECT_EQ(text.find(" load 1"), text.rfind(" load 1")) << "loaded once";
}

TEST_F(WindowEndToEnd, TheBackKeyOpensTheExitDialogAndYesQuits) {
  ASSERT_NO_FATAL_FAILURE(StartWindow(2));
  const Vec2 yes{0, -0.3f};   // the dialog's yes button once it has slid in
  const auto trace = Until(" quit", [&] {
    X({"xdotool", "key", "Escape"});
    Tap(ScreenPoint(yes));
  });
  ASSERT_TRUE(trace) << Joined(ReadLines(Path("trace.txt"))) << Joined(ReadLines(Path("window.err")));
  EXPECT_EQ(window_->Wait(kPatience), 0) << "the window closes when the game quits\n"
                                         << Joined(ReadLines(Path("window.err")));
  EXPECT_NE(Joined(*trace).find(" input back"), std::string::npos);
}

// The mixer's output as the disk audio driver wrote it: mono floats.
std::vector<float> AudioWritten(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  std::vector<float> samples(error ? 0 : size / sizeof(float));
  if (samples.empty()) return samples;
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
  return samples;
}

float Loudest(const std::vector<float>& samples, size_t from, size_t to) {
  float loudest = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) loudest = std::max(loudest, std::fabs(samples[i]));
  return loudest;
}

TEST_F(WindowEndToEnd, AClickOnPlayIsHeardAsTheMenuLeaves) {
  {
    PrefStore prefs(Path("profile"), app::kGameName, [](const std::string&) {});
    ASSERT_TRUE(prefs.SetInt("ParentMusic", 0));   // the music off: only the button's sound is heard
  }
  ASSERT_NO_FATAL_FAILURE(StartWindow(2, "disk"));
  const Vec2 play{-0.78f, -1.98f};
  size_t beforeTap = 0;
  const auto trace = Until(" load 1", [&] {
    beforeTap = AudioWritten(Path("audio.raw")).size();
    Tap(ScreenPoint(play));
  });
  ASSERT_TRUE(trace) << Joined(ReadLines(Path("trace.txt"))) << Joined(ReadLines(Path("window.err")));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const std::vector<float> heard = AudioWritten(Path("audio.raw"));
  ASSERT_GT(heard.size(), beforeTap) << "the disk audio driver writes the mixer's output";
  EXPECT_EQ(Loudest(heard, 0, beforeTap), 0.0f) << "with the music off the menu is silent before the tap";
  EXPECT_GT(Loudest(heard, beforeTap, heard.size()), 0.05f) << "the tap's sound plays on into the next scene";
}

TEST_F(WindowEndToEnd, EscapeInTheMoldingStationReturnsToTheLevelSelect) {
  ASSERT_NO_FATAL_FAILURE(StartWindow(4));
  const auto trace = Until(" load 3", [&] { X({"xdotool", "key", "Escape"}); });
  ASSERT_TRUE(trace) << Joined(ReadLines(Path("trace.txt"))) << Joined(ReadLines(Path("window.err")));
  EXPECT_EQ(Joined(*trace).find(" pref "), std::string::npos) << "no lock is written";
}

// The gate's first question in a menu started on its own with the default seed:
// nothing in the menu draws from the random source before it.
int FirstGateAnswer() {
  GameHarness game;
  game.LoadScene(2);
  game.RunSeconds(0.1);
  ParentalGate& gate = *game.world().Find("parentalGate")->Get<ParentalGate>();
  gate.Ask(ParentalGate::kCorner);
  return gate.answer();
}

TEST_F(WindowEndToEnd, TheParentsCornerOpensOnlyThroughTheGateAndMutingSilencesTheMixer) {
  const int answer = FirstGateAnswer();
  ASSERT_NO_FATAL_FAILURE(StartWindow(2, "disk"));
  const Vec2 parents{-7.3f, -4.35f}, music{2.2f, 2.0f}, sounds{2.2f, 0.9f};
  // The corner's toggles do nothing while the corner is shut.
  for (int i = 0; i < 3; ++i) Tap(ScreenPoint(music));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Joined(ReadLines(Path("trace.txt"))).find("ParentMusic"), std::string::npos);
  ASSERT_TRUE(Until(" sound parents play", [&] { Tap(ScreenPoint(parents)); }));
  for (char digit : std::to_string(answer)) {
    const int key = digit == '0' ? 9 : digit - '1';   // keys 1..5 above, 6..9 and 0 below
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Tap(ScreenPoint({-3.4f + 1.7f * static_cast<float>(key % 5), key < 5 ? -1.15f : -2.55f}));
  }
  const std::vector<float> musicOn = AudioWritten(Path("audio.raw"));
  EXPECT_GT(Loudest(musicOn, 0, musicOn.size()), 0.02f) << "the music plays";
  ASSERT_TRUE(Until(" pref ParentMusic 0", [&] { Tap(ScreenPoint(music)); }))
      << Joined(ReadLines(Path("trace.txt"))) << Joined(ReadLines(Path("window.err")));
  ASSERT_TRUE(Until(" pref ParentSounds 0", [&] { Tap(ScreenPoint(sounds)); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const size_t muted = AudioWritten(Path("audio.raw")).size();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const std::vector<float> after = AudioWritten(Path("audio.raw"));
  ASSERT_GT(after.size(), muted);
  EXPECT_EQ(Loudest(after, muted, after.size()), 0.0f) << "music and sounds off: the mixer is silent";
}

}  // namespace
}  // namespace hangar::app

#endif
