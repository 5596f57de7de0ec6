// The window's drawing of the art vocabulary and of the ad placeholders, on
// SDL's software renderer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "frontend/ad_overlay.h"
#include "platform/ad_sdk.h"
#include "platform/world.h"
#include "support/auto_play.h"
#include "support/game_content.h"
#include "support/game_harness.h"
#include "support/shapes.h"
#include "window/view.h"

namespace hangar::app {
namespace {

// Draws a world on a small software target: 320x180, 18 pixels a world unit.
class WindowDrawing : public ::testing::Test {
 protected:
  // At 18 pixels a unit the target shows about 17.8 by 10 world units. Positions in the tests are
  // chosen to fall inside that.
  static constexpr int kWidth = 320, kHeight = 180;

  // The view is given both the renderer and its surface, so these tests take the path that writes
  // rows into the surface itself. The world's screen must have the target's size, because AtWorld
  // turns world points into pixels through it.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    view_ = std::make_unique<GameView>(renderer_, surface_);
    world_.screen().width = kWidth;
    world_.screen().height = kHeight;
  }
  // GoogleTest runs this even when an ASSERT stopped SetUp half way, hence the null checks. The
  // order is the reverse of creation: the view goes while its renderer still exists, and the
  // renderer while its surface does.
  void TearDown() override {
    view_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // Adds an object with one sprite drawing the given shapes. The reference points into world_, so
  // it must not be used after the object is destroyed. Inside this class the method's name hides
  // the type, which is why the type is written hangar::Sprite.
  Object& Sprite(const std::string& name, std::vector<Shape> shapes, Vec3 at = {}, int order = 0) {
    Object& o = world_.CreateObject(name);
    o.SetLocalPosition(at);
    hangar::Sprite& s = o.AddSprite();
    s.art = ArtOf(std::move(shapes));
    s.sortingOrder = order;
    return o;
  }

  // Draws the world, then copies the target into pixels_, which At, AtWorld and Count read. A
  // change to the world is therefore seen only after another Draw. The buffer is zeroed first so
  // that a failed read cannot leave the previous picture to be tested; the ASSERT itself leaves
  // only this method, not the test that called it.
  void Draw() {
    view_->Draw(world_, 1);
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), kWidth * 4), 0);
  }

  // The drawn colour at a screen pixel, 0..255 a channel.
  SDL_Color At(int x, int y) const {
    // Rows lie one after another, four bytes a pixel: x = 10, y = 2 starts at byte (2 * 320 + 10)
    // * 4 = 2600. There is no range check, so the point must be on the target.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // The screen position is cut down to whole pixels, so the colour is that of the pixel holding
  // the point, with no mixing of neighbours. The point must be in view.
  SDL_Color AtWorld(Vec2 point) const {
    const Vec2 s = world_.WorldToScreen({point.x, point.y, 0});
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // Counts pixels whose red, green and blue each lie within 7 of the wanted colour; alpha is
  // ignored. This is looser than SameColour, so slightly blended pixels count too.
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

// Shapes take channels from 0 to 1 and pixels are read back from 0 to 255, so each test colour
// exists in both forms.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
constexpr SDL_Color kBlack{0, 0, 0, 255}, kRedPixel{255, 0, 0, 255}, kBluePixel{0, 0, 255, 255};

// The slack of 2 a channel absorbs rounding: a half-strength channel is 127.5 and may come back as
// 127 or 128. Alpha is not compared.
bool SameColour(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// With the empty description gMock words its failure message from the matcher's name and argument.
MATCHER_P(IsColour, expected, "") { return SameColour(arg, expected); }

// A software target of one pixel format, drawn by a view that writes rows of pixels
// itself (it knows the surface) or by one that hands them to SDL as rectangles.
struct FormatTarget {
  // Members are initialised in the order they are declared, and each initialiser uses the ones
  // before it, so surface, renderer and view must stay in this order.
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  GameView view;
  FormatTarget(Uint32 format, bool knowsSurface, int width = 640, int height = 360)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        view(renderer, knowsSurface ? surface : nullptr) {}
  ~FormatTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // SDL queues drawing commands, so without the flush the surface could still lack the last fills
  // when its bytes are read directly. The copy covers whole rows by pitch, including the unused
  // fourth byte of RGB888, so two targets compare equal only if that byte agrees as well.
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
    // One pair of targets serves all scenes of a format, so each view goes from one game's world
    // to the next and must not carry over anything of the last.
    FormatTarget direct(format, true), filled(format, false);
    ASSERT_NE(direct.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(filled.renderer, nullptr) << SDL_GetError();
    for (const int scene : scenes) {
      GameHarness game;
      game.world().screen().width = 640;
      game.world().screen().height = 360;
      game.LoadScene(scene);
      // The same game runs on between the two pictures, so the second is taken about 3 seconds in,
      // not 2.5.
      for (const double seconds : {0.5, 2.5}) {
        game.RunSeconds(seconds);
        EXPECT_TRUE(direct.Draw(game.world()) == filled.Draw(game.world()))
            << "scene " << scene << " at " << game.world().gameTime() << " s in " << SDL_GetPixelFormatName(format);
      }
    }
  }
}

// The built-in player plays on; a view that keeps what stands still as a picture and
// puts it back draws, frame after frame, the very bytes of one that draws all anew.
TEST(WindowDrawingFast, APictureOfWhatStandsStillDrawsAsAFullDrawWhileTheGamePlays) {
  struct Play {
    const char* what;
    // Preferences the game starts with. The lock entries open a later level, so that the player
    // can begin there instead of playing through the earlier ones.
    std::map<std::string, int32_t> prefs;
    int startScene;
    double seconds;
  };
  const Play plays[] = {
      {"splash, menu, level select, first station", {}, 0, 75},
      {"interior and seats", {{"Level6Lock", 1}}, 3, 90},
      {"paint and the finale", {{"Level8Lock", 1}}, 3, 120},
      // Its lights change a few times a second under what moves.
      {"engine and testing", {{"Level7Lock", 1}}, 3, 60},
  };
  for (const Play& play : plays) {
    SCOPED_TRACE(play.what);
    constexpr int kWidth = 320, kHeight = 180;
    // Only the first view knows its surface, and it is the one that reuses a picture of what
    // stands still. The second serves as the reference.
    FormatTarget kept(SDL_PIXELFORMAT_RGB888, true, kWidth, kHeight), drawn(SDL_PIXELFORMAT_RGB888, false, kWidth, kHeight);
    ASSERT_NE(kept.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(drawn.renderer, nullptr) << SDL_GetError();
    GameHarness game({.prefs = play.prefs});
    ASSERT_TRUE(game.ok());
    game.world().screen().width = kWidth;
    game.world().screen().height = kHeight;
    game.LoadScene(play.startScene);
    auto player = app::MakeAutoPlayer();
    ASSERT_NE(player, nullptr);
    std::set<int> scenes;
    // differing counts each compared frame that does not match, but only the first five are
    // reported one by one: the counter goes up as it is tested against 5. The total is checked
    // after the play.
    int frame = 0, differing = 0;
    RunPlayer(game.world(), *player, play.seconds, [&] {
      // This draw happens on each call, outside the condition below, because a kept picture that
      // goes stale shows up only if the view is used without a break. The reference is drawn on
      // calls 0, 3, 6 and so on.
      const std::vector<uint8_t> picture = kept.Draw(game.world());
      // Every third frame is compared: the kept picture is put back in the frames between too.
      if (frame++ % 3 == 0 && picture != drawn.Draw(game.world()) && differing++ < 5)
        ADD_FAILURE() << "scene " << game.world().sceneIndex() << " differs at " << game.world().gameTime() << " s";
      scenes.insert(game.world().sceneIndex());
      return false;
    });
    EXPECT_EQ(differing, 0);
    // Guards against a pass that proves little: a player stuck in its first scene would draw
    // matching frames without testing a change of scene.
    EXPECT_GE(scenes.size(), 3u) << "the play went through too few scenes";
  }
}

TEST_F(WindowDrawing, TintMultipliesTheShapeColours) {
  Object& box = Sprite("box", {Rect({0, 0}, {2, 2}, {0.5f, 1, 1, 1})});
  // Channel by channel, 0.5 * 1, 1 * 0.5 and 1 * 0 give 0.5, 0.5 and 0, which is 128, 128, 0 in
  // pixels.
  box.sprite()->color = {1, 0.5f, 0, 1};
  Draw();
  EXPECT_THAT(AtWorld({0, 0}), IsColour(SDL_Color{128, 128, 0, 255}));
}

// Both squares cover the same spot, so the centre pixel tells which was drawn last. With orders -3
// and -5 the first wins, as -3 is the higher.
TEST_F(WindowDrawing, HigherSortingOrderDrawsOnTopAndTiesGoToTheLaterObject) {
  const struct {
    int firstOrder, secondOrder;
    SDL_Color top;
  } cases[] = {{0, 0, kBluePixel}, {1, 0, kRedPixel}, {0, 1, kBluePixel}, {-3, -5, kRedPixel}};
  for (const auto& c : cases) {
    for (Object* o : world_.Objects()) o->Destroy();
    // A frame of no length lets the world deal with the destroyed objects before new ones are
    // made, without game time passing. The other tests that reuse one world do the same.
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
  // The child itself stays active; only its parent is switched off, so this checks that the state
  // is inherited.
  Sprite("child", {Rect({3, 0}, {2, 2}, kRed)}).SetParent(&parent);
  parent.SetActive(false);
  Draw();
  EXPECT_EQ(Count(kRedPixel), 0);
}

// The door reaches 2 units sideways and 1 up. Turned 60 degrees about y its half width is 2 * cos
// 60 = 1, so 0.8 is inside and 1.3 outside. Turned 90 degrees about z the two reaches swap. Scaled
// by 2 and 0.5 they become 4 and 0.5, which puts 3.6 inside and 0.8 above it outside.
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
  // Twenty steps of a twentieth of a pixel try the positions within one pixel, since a gap may
  // open only where an edge falls on a certain side of a pixel centre.
  for (int step = 0; step < 20; ++step) {
    const float y = static_cast<float>(step) / 20 / 18;   // a twentieth of a pixel a step
    Object& o = Sprite("body", {body}, {0.02f, y, 0});
    Draw();
    int gaps = 0;
    // Probes every half pixel, so no row is skipped. The line crosses both joins, 0.65 above and
    // below the middle, and stops at 0.9, short of the body's ends at 1.
    for (float at = y - 0.9f; at < y + 0.9f; at += 1.0f / 36) gaps += !SameColour(AtWorld({0, at}), kRedPixel);
    EXPECT_EQ(gaps, 0) << "at y = " << y;
    o.Destroy();
    world_.Frame(0);
  }
}

TEST_F(WindowDrawing, RectanglesSideBySideMeetWithoutAGap) {
  for (int step = 0; step < 20; ++step) {
    const float x = static_cast<float>(step) / 20 / 18;   // a twentieth of a pixel a step
    // The halves meet exactly at the sprite's own x: -0.53 + 0.53 = 0. Their outer edges are 1.06
    // away, so the scan of 1 to each side stays inside.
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
  // The offset is about 0.23 of a pixel across and 0.52 down or up, so edges do not line up with
  // the pixel grid at scale 1.
  Sprite("shapes", {bar, ring, plain}, {0.013f, 0.029f, 0});
  for (const float scale : {1.0f, 1.37f, 0.61f}) {
    SDL_RenderSetScale(renderer_, scale, scale);
    Draw();
    // Colours are compared exactly here, with no slack. A half red pixel blended twice would be
    // near 191 instead of 128 and add a fourth entry to the map.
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
    // This point would be red if the bar were filled from its right end.
    EXPECT_THAT(AtWorld({1.5f, 0}), IsColour(kBlack)) << radius;
    o.Destroy();
    world_.Frame(0);
  }
}

// The art is 4 units wide, so an offset of 0.25 moves it by 1 unit: x = -0.5 shows what stood at
// 0.5, which is blue, and x = 1.5 asks for 2.5, which wraps to -1.5, red. Whole turns drop out, so
// 1.25 and -0.75 look the same as 0.25. Nothing may be drawn beyond the bounds at 2.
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
  // The box stands at the same x as the camera, so it lands in the middle of the target; an
  // unpanned view would show black there.
  camera.SetLocalPosition({4, 0, -10});
  Sprite("box", {Rect({0, 0}, {1, 1}, kRed)}, {4, 0, 0});
  Draw();
  EXPECT_THAT(At(kWidth / 2, kHeight / 2), IsColour(kRedPixel));
}

TEST_F(WindowDrawing, ALabelKeepsItsPlaceAmongTheShapes) {
  Shape label = Label("Hi", {1, 2}, Color::White(), {-4, 0});
  // All three shapes belong to one sprite, so their order in the list alone decides what covers
  // what.
  Sprite("covered", {Rect({-4, 0}, {3, 3}, kRed), label, Rect({-4, 0}, {3, 3}, kBlue)});
  Draw();
  const int white = Count({255, 255, 255, 255});
  EXPECT_EQ(white, 0) << "the label shows through the shape drawn after it";

  // The first sprite holds its own copy of the shape, so moving this one leaves it where it was.
  // White pixels counted next can come only from the new sprite.
  label.center = {4, 0};
  Sprite("shown", {Rect({4, 0}, {3, 3}, kRed), label});
  Draw();
  EXPECT_GT(Count({255, 255, 255, 255}), 20) << "no glyphs drawn (is fonts-dejavu-core installed?)";
}

// Upright labels are copied, not drawn as triangles: mirrored with their sprite, cut
// by its fill amount and tinted by its colour all the same.
TEST_F(WindowDrawing, AnUprightLabelIsMirroredCutAndTintedWithItsSprite) {
  Object& o = Sprite("label", {Label("Fly", {1, 3}, Color::White())});
  // Red is bright in white ink and in ink tinted red alike, so one test serves before and after
  // the colour changes.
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
  // Column x is held against column 319 - x of the upright picture. A tenth of the ink may miss,
  // which leaves room for glyph edges that land a pixel apart.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) matched += ink(x, y) && upright[static_cast<size_t>(y) * kWidth + (kWidth - 1 - x)];
  EXPECT_GT(matched, inked * 9 / 10) << "the mirrored label is the upright one turned over";

  o.SetLocalScale({1, 1, 1});
  o.sprite()->fillAmount = 0.5f;
  o.sprite()->color = {1, 0, 0, 1};
  Draw();
  // shown should come near the ink that was left of the centre in the upright picture.
  // beyondTheFill allows one column past the middle for rounding. white looks at green, which the
  // red tint brings to zero, so bright green means untinted ink.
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
  // Label, fill and outline are all red, so a single count of red finds a leftover of any of them.
  const Shape label = Label("Hi", {1, 2}, kRed);
  Shape outlined = Rect({0, 0}, {3, 2}, kRed);
  outlined.outline = kRed;
  // Both axes at zero, then each alone: a shape flattened on one axis could still leave a line.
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
  // Together with the 0.05 seconds before, this passes the duration of 1.
  world_.Frame(1);
  Draw();
  EXPECT_EQ(Count({0, 255, 0, 255}), 0) << "the burst is over";
}

// ---------------------------------------------------------------- the ad placeholders

class WindowAds : public WindowDrawing {
 protected:
  // The settings leave nothing to chance or waiting, so a request can be followed through with a
  // Pump or two. The base SetUp comes first because the backdrop needs its world, and the SDK is
  // handed over as a plain pointer that sdk_ still owns.
  void SetUp() override {
    WindowDrawing::SetUp();
    ads::Settings settings;
    settings.fillRate = 1;
    settings.latency = 0;
    settings.fullScreenSeconds = 0;
    sdk_ = std::make_unique<ads::Sdk>(settings, 1, [](const std::string&) {});
    sdk_->SetOnline(true);
    world_.SetAds(sdk_.get());
    // At 18 by 10 units the backdrop covers the whole view, so a pixel that is not blue belongs to
    // an ad.
    Sprite("backdrop", {Rect({0, 0}, {18, 10}, kBlue)});
  }
  // Moves the SDK's clock on by 0.1 and hands it the new time: 0.1 on the first call, 0.2 on the
  // second. The SDK is driven by this clock, apart from the world's frames.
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
  // Looking near the right edge shows that the strip spans the full width. Two pixels below its
  // height the backdrop must be back, and presses there must pass through to the game.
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
  // A press in the middle is taken, so it does not reach the game, yet it leaves the ad open.
  EXPECT_TRUE(AdTakesPress(*sdk_, {kWidth, kHeight}, {kWidth / 2, kHeight / 2}));
  EXPECT_TRUE(sdk_->FullScreenShowing()) << "only the close button closes it";
  EXPECT_TRUE(AdTakesPress(*sdk_, {kWidth, kHeight}, layout.closeCenter));
  EXPECT_FALSE(sdk_->FullScreenShowing());
  // The ad is gone with the press itself, with no Pump in between, and the next picture shows the
  // backdrop again.
  Draw();
  EXPECT_GT(Count(kBluePixel), kWidth * kHeight / 2);
}

}  // namespace
}  // namespace hangar::app
