// Transforms of scene objects: world matrices through a parent chain,
// re-parenting with and without keeping the world placement, world positions
// under a turned and scaled parent, and Euler angles kept exactly as set.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/world.h"

namespace hangar {
namespace {

// Turns go through float sines and cosines, so a 90 degree turn can miss whole numbers slightly.
// Values compared with EXPECT_EQ below are ones that must come through unchanged.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

void ExpectNear(const Mat4& actual, const Mat4& expected) {
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], kTolerance) << "element " << i;
}

class TransformTest : public ::testing::Test {
 protected:
  // A parent at (2, 1, 0), turned 90 degrees about z and scaled by 2 in x and y.
  Object& TurnedParent() {
    // Maps a local point (x, y) to (2 - 2y, 1 + 2x) in the world and leaves z as it is, because
    // the z scale is 1. The expected numbers of the tests that use it follow from this.
    Object& parent = world.CreateObject("parent");
    parent.SetLocalPosition({2, 1, 0});
    parent.SetLocalEuler({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    return parent;
  }

  World world;
};

TEST_F(TransformTest, WorldPlacementComposesThroughTheParentChain) {
  Object& grand = world.CreateObject("grand");
  grand.SetLocalPosition({1, 2, 0});
  grand.SetLocalEuler({0, 0, 90});
  Object& parent = world.CreateObject("parent", &grand);
  parent.SetLocalPosition({3, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  Object& child = world.CreateObject("child", &parent);
  child.SetLocalPosition({1, 1, 0.5f});

  // Parent: (1, 2) + turn90(3, 0) = (1, 5). Child: (1, 5) + turn90(2 * (1, 1)) = (-1, 7), z 2 * 0.5.
  ExpectNear(parent.WorldPosition(), {1, 5, 0});
  ExpectNear(child.WorldPosition(), {-1, 7, 1});
  ExpectNear(child.WorldMatrix().Translation(), {-1, 7, 1});
  // The child's x axis is the grandparent's turn applied to the parent's scale.
  ExpectNear(child.WorldMatrix().Column(0), {0, 2, 0});
  // The y axis (0, 1) is scaled to (0, 2) and then turned to (-2, 0).
  ExpectNear(child.WorldMatrix().Column(1), {-2, 0, 0});

  // Moving the grandparent after the child's matrix was read shows that no stale placement is
  // kept: the offset (1, 2) drops out of (-1, 7), which leaves (-2, 5).
  grand.SetLocalPosition({0, 0, 0});
  ExpectNear(child.WorldPosition(), {-2, 5, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnderATurnedScaledParent) {
  Object& parent = TurnedParent();
  Object& child = world.CreateObject("child");
  child.SetLocalPosition({3, 4, 0.5f});
  child.SetLocalEuler({0, 0, 30});
  const Mat4 before = child.WorldMatrix();

  child.SetParent(&parent);
  EXPECT_EQ(child.parent(), &parent);
  ASSERT_EQ(parent.children().size(), 1u);
  ExpectNear(child.WorldMatrix(), before);
  // (3, 4) - (2, 1) = (1, 3); halved (0.5, 1.5); turned back 90 degrees (1.5, -0.5).
  ExpectNear(child.localPosition(), {1.5f, -0.5f, 0.5f});
  // The local turn is 30 - 90 = -60, and the scale 1 / 2 = 0.5 in x and y cancels the parent's.
  ExpectNear(child.localEuler(), {0, 0, -60});
  ExpectNear(child.localScale(), {0.5f, 0.5f, 1});

  // Detaching must undo the conversion, so the local values become the world ones again.
  child.SetParent(nullptr);
  EXPECT_EQ(child.parent(), nullptr);
  EXPECT_TRUE(parent.children().empty());
  ExpectNear(child.WorldMatrix(), before);
  ExpectNear(child.localPosition(), {3, 4, 0.5f});
  ExpectNear(child.localEuler(), {0, 0, 30});
  ExpectNear(child.localScale(), {1, 1, 1});
}

TEST_F(TransformTest, ReparentingWithoutKeepingCarriesTheLocalValuesOver) {
  Object& parent = TurnedParent();
  Object& child = world.CreateObject("child");
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEuler({0, 0, 10});

  child.SetParent(&parent, false);
  ExpectNear(child.localPosition(), {1, 0, 0});
  // The angle is carried over without arithmetic, so it is compared exactly.
  EXPECT_EQ(child.localEuler().z, 10);
  // (2, 1) + turn90(2 * (1, 0)) = (2, 3).
  ExpectNear(child.WorldPosition(), {2, 3, 0});
}

TEST_F(TransformTest, SetWorldPositionUnderATurnedScaledParent) {
  Object& parent = TurnedParent();
  Object& child = world.CreateObject("child", &parent);
  child.SetLocalEuler({0, 0, 45});

  child.SetWorldPosition({3, 4, -1});
  ExpectNear(child.WorldPosition(), {3, 4, -1});
  ExpectNear(child.localPosition(), {1.5f, -0.5f, -1});
  // Placing the child changes its position alone; its own turn of 45 degrees plays no part in the
  // conversion.
  EXPECT_EQ(child.localEuler().z, 45);

  world.CreateObject("loose").SetWorldPosition({-7, 2, 0});
  ExpectNear(world.Find("loose")->localPosition(), {-7, 2, 0});
}

TEST_F(TransformTest, EulerAnglesAreStoredAsSetAndKeepTheirTurnsThroughReparenting) {
  Object& spinner = world.CreateObject("spinner");
  spinner.SetLocalEuler({0, 0, 1080});
  // A frame passes first, so that an angle reduced to one turn by the frame would show up.
  world.Frame(1.0 / 60);
  EXPECT_EQ(spinner.localEuler().z, 1080);
  ExpectNear(spinner.WorldMatrix(), Mat4::Identity());

  struct Case {
    float parentTurn, childTurn, expectedLocal;
  };
  // The local angle is the child's minus the parent's, with whole turns kept: 1080 - 90 = 990 and
  // 720 + 45 = 765. An angle read back from the matrix alone could not tell 1080 from 0.
  const Case cases[] = {
      {0, 1080, 1080},
      {0, -1080, -1080},
      {90, 1080, 990},
      {-45, 720, 765},
      {90, 30, -60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent " << c.parentTurn << ", child " << c.childTurn);
    Object& parent = world.CreateObject("holder");
    parent.SetLocalEuler({0, 0, c.parentTurn});
    Object& child = world.CreateObject("turned");
    child.SetLocalEuler({0, 0, c.childTurn});
    child.SetParent(&parent);
    EXPECT_NEAR(child.localEuler().z, c.expectedLocal, kTolerance);
  }
}

TEST_F(TransformTest, ObjectCannotBecomeItsOwnAncestor) {
  Object& top = world.CreateObject("top");
  Object& middle = world.CreateObject("middle", &top);
  Object& bottom = world.CreateObject("bottom", &middle);

  // Both calls must leave the tree as it was, since a parent chain that loops would have no root
  // to end at.
  top.SetParent(&bottom);
  top.SetParent(&top);
  EXPECT_EQ(top.parent(), nullptr);
  EXPECT_TRUE(bottom.IsDescendantOf(top));
  EXPECT_FALSE(top.IsDescendantOf(bottom));
}

}  // namespace
}  // namespace hangar
