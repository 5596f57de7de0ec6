/*
 * Checks the easing curves and their name lookup from four sides: exact values at and beyond both
 * ends, fixed values at the quarter points, steady rise for part of the set, and rejection of
 * near-miss names. Two tests walk the enum by index and the value table goes in by name, so the
 * round trip between name and value in the first test underpins the others. The tests share no
 * mutable state and can run in any order.
 */
#include "platform/easing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace hangar {
namespace {

// The cast has no range check, so callers must keep the index on a real enumerator.
Ease EaseAt(int index) { return static_cast<Ease>(index); }

TEST(EasingCurves, EveryCurveIsNamedAndPinnedToZeroAndOneAtTheEnds) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = EaseAt(i);
    const std::string_view name = EaseName(ease);
    SCOPED_TRACE(std::string(name));
    ASSERT_FALSE(name.empty());
    // An empty optional never equals a value, so a failed lookup fails here, as does a name shared
    // by two curves.
    EXPECT_EQ(EaseFromName(name), ease);

    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);

    // The exact ends must not hide a jump: the curve itself runs into them.
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 1e-2f);
    // The tolerance is wide because some curves are steep at an end: easeInCirc is still about
    // 0.0014 short of 1 here.
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 1e-2f);
  }
}

struct Reference {
  // Passed to EaseFromName as it stands, so the spelling must match exactly.
  std::string_view name;
  float at_quarter;
  float at_half;
  float at_three_quarters;
};

// Worked out from the closed forms: back overshoot 1.70158 (in-out 1.70158 * 1.525),
// elastic amplitude 1 with period 0.3 (in-out 0.45).
constexpr std::array<Reference, 32> kReferences = {{
    {"linear", 0.25f, 0.5f, 0.75f},
    {"spring", 0.66333670f, 1.0510161f, 0.98634511f},
    {"easeInQuad", 0.0625f, 0.25f, 0.5625f},
    {"easeOutQuad", 0.4375f, 0.75f, 0.9375f},
    {"easeInOutQuad", 0.125f, 0.5f, 0.875f},
    {"easeInCubic", 0.015625f, 0.125f, 0.421875f},
    {"easeOutCubic", 0.578125f, 0.875f, 0.984375f},
    {"easeInOutCubic", 0.0625f, 0.5f, 0.9375f},
    {"easeInQuart", 0.00390625f, 0.0625f, 0.31640625f},
    {"easeOutQuart", 0.68359375f, 0.9375f, 0.99609375f},
    {"easeInOutQuart", 0.03125f, 0.5f, 0.96875f},
    {"easeInQuint", 0.0009765625f, 0.03125f, 0.23730469f},
    {"easeOutQuint", 0.76269531f, 0.96875f, 0.99902344f},
    {"easeInOutQuint", 0.015625f, 0.5f, 0.984375f},
    {"easeInSine", 0.076120467f, 0.29289322f, 0.61731657f},
    {"easeOutSine", 0.38268343f, 0.70710678f, 0.92387953f},
    {"easeInOutSine", 0.14644661f, 0.5f, 0.85355339f},
    {"easeInExpo", 0.0055242717f, 0.03125f, 0.17677670f},
    {"easeOutExpo", 0.82322330f, 0.96875f, 0.99447573f},
    {"easeInOutExpo", 0.015625f, 0.5f, 0.984375f},
    {"easeInCirc", 0.031754163f, 0.13397460f, 0.33856217f},
    {"easeOutCirc", 0.66143783f, 0.86602540f, 0.96824584f},
    {"easeInOutCirc", 0.066987298f, 0.5f, 0.93301270f},
    {"easeInBack", -0.064136562f, -0.08769750f, 0.18259031f},
    {"easeOutBack", 0.81740969f, 1.0876975f, 1.0641366f},
    {"easeInOutBack", -0.099681840f, 0.5f, 1.0996818f},
    {"easeInElastic", -0.0055242717f, -0.015625f, 0.088388348f},
    {"easeOutElastic", 0.91161165f, 1.015625f, 1.0055243f},
    {"easeInOutElastic", 0.011969444f, 0.5f, 0.98803056f},
    {"easeInBounce", 0.02734375f, 0.234375f, 0.52734375f},
    {"easeOutBounce", 0.47265625f, 0.765625f, 0.97265625f},
    {"easeInOutBounce", 0.1171875f, 0.5f, 0.8828125f},
}};

TEST(EasingCurves, MatchWorkedOutValuesAtQuarterPoints) {
  constexpr float kTolerance = 1e-5f;
  for (const Reference& reference : kReferences) {
    SCOPED_TRACE(std::string(reference.name));
    const std::optional<Ease> ease = EaseFromName(reference.name);
    // Must stop the test here, since the lines below dereference the optional.
    ASSERT_TRUE(ease.has_value());
    EXPECT_NEAR(Evaluate(*ease, 0.25f), reference.at_quarter, kTolerance);
    EXPECT_NEAR(Evaluate(*ease, 0.5f), reference.at_half, kTolerance);
    EXPECT_NEAR(Evaluate(*ease, 0.75f), reference.at_three_quarters, kTolerance);
  }
}

TEST(EasingCurves, MonotonicCurvesRiseSteadilyInsideTheUnitRange) {
  constexpr int kSamples = 2000;
  // Relies on enum order: whatever lies between these two enumerators must never fall or pass 1.
  // Back curves could not join, as easeOutBack is about 1.088 at half.
  for (int i = static_cast<int>(Ease::InQuad); i <= static_cast<int>(Ease::InOutCirc); ++i) {
    const Ease ease = EaseAt(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    float previous = 0.0f;
    for (int step = 1; step <= kSamples; ++step) {
      // The cast avoids integer division, which would give 0 until the last step; step 2000 gives
      // exactly 1.
      const float value = Evaluate(ease, static_cast<float>(step) / kSamples);
      // Equal neighbours pass, so flat stretches are allowed; starting from 0 also rules out
      // negative values.
      ASSERT_GE(value, previous) << "at step " << step;
      ASSERT_LE(value, 1.0f) << "at step " << step;
      previous = value;
    }
  }
}

TEST(EasingNames, UnknownNamesGiveNothing) {
  // Each entry misses a real name by case, a trailing space, a missing prefix, an extra suffix or
  // an unsupported variant, so loose matching would show up.
  for (const std::string_view name :
       {"", "Linear", "easeinquad", "EaseInQuad", "easeInQuad ", "inQuad", "easeOutBounceX",
        "easeInOutSpring", "bounce"}) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(EaseFromName(name).has_value());
  }
}

}  // namespace
}  // namespace hangar
