/*
 * Maps normalised time to eased progress with closed formulas that keep no state. Curve is the
 * entry that clamps time and picks a formula; the helpers below it expect time already within 0 to
 * 1. Most in-out curves are built by InOut from an in and an out half, while sine and exponential
 * ones have their own expressions.
 */
#pragma once
// The easing curves themselves, inline so that a loop over one curve compiles
// to straight arithmetic. Tweens go through Evaluate (easing.h); the benches'
// hand-written references call these directly.
#include <cmath>
#include <numbers>

#include "platform/easing.h"

namespace hangar::easing {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = 0.45f;

// The three shapes of a power curve t^n.
template <int N>
inline float Power(float t) {
  // Starts at t, so N - 1 multiplications follow: N = 3 gives t * t * t.
  float result = t;
  for (int i = 1; i < N; ++i) result *= t;
  return result;
}

template <int N>
inline float InPower(float t) { return Power<N>(t); }

template <int N>
inline float OutPower(float t) { return 1.0f - Power<N>(1.0f - t); }

// Needs t within -1 to 1, as the root of a negative number is NaN.
inline float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }

inline float OutCirc(float t) {
  const float u = t - 1.0f;
  return std::sqrt(1.0f - u * u);
}

// Negative while t < s / (s + 1), about 0.63 for s = 1.70158: the curve first pulls back, by about
// 0.1 at its lowest, then runs to 1.
inline float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

inline float OutBack(float t, float s) {
  const float u = t - 1.0f;
  return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

// Amplitude 1, so the phase shift is a quarter of the period.
inline float InElastic(float t, float period) {
  // At t = 1 the sine is at -1 and the result is 1, but at t = 0 a remnant of about -0.0005 is
  // left for period 0.3, which Curve's end checks hide.
  const float u = t - 1.0f;
  return -std::exp2(10.0f * u) * std::sin((u - period * 0.25f) * (2.0f * kPi / period));
}

inline float OutElastic(float t, float period) {
  return std::exp2(-10.0f * t) * std::sin((t - period * 0.25f) * (2.0f * kPi / period)) + 1.0f;
}

// Four parabolas, each shifted to its own centre and raised so that they meet at 1. kScale is
// kSpan squared, so the first reaches 1 at t = 1 / 2.75; there the second gives 7.5625 * (0.5 /
// 2.75)^2 + 0.75 = 0.25 + 0.75 = 1.
inline float OutBounce(float t) {
  constexpr float kScale = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kScale * t * t;
  if (t < 2.0f / kSpan) {
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

inline float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Overshoots the target a few times with shrinking swings, then settles.
inline float Spring(float t) {
  // Fades both the swing and the final factor to nothing at t = 1, leaving exactly t. It must not
  // be negative, since pow with a fractional exponent would give NaN.
  const float rest = 1.0f - t;
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) *
         (1.0f + 1.2f * rest);
}

// Runs the in curve over the first half and its mirror over the second.
template <typename In, typename Out>
inline float InOut(float t, In in, Out out) {
  // Each half gets its own 0 to 1 time and half the height: with the quadratic pair, t = 0.25
  // gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 0.75 * 0.5 + 0.5 = 0.875. The halves join at 0.5
  // only if in(1) is 1 and out(0) is 0.
  return t < 0.5f ? in(2.0f * t) * 0.5f : out(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

// Time that is NaN also gives 0, because the first test is written as a negated comparison.
inline float Curve(Ease ease, float t) {
  // The ends are exact for every curve, whatever rounding the closed form has.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::Spring: return Spring(t);
    case Ease::InQuad: return InPower<2>(t);
    case Ease::OutQuad: return OutPower<2>(t);
    case Ease::InOutQuad: return InOut(t, InPower<2>, OutPower<2>);
    case Ease::InCubic: return InPower<3>(t);
    case Ease::OutCubic: return OutPower<3>(t);
    case Ease::InOutCubic: return InOut(t, InPower<3>, OutPower<3>);
    case Ease::InQuart: return InPower<4>(t);
    case Ease::OutQuart: return OutPower<4>(t);
    case Ease::InOutQuart: return InOut(t, InPower<4>, OutPower<4>);
    case Ease::InQuint: return InPower<5>(t);
    case Ease::OutQuint: return OutPower<5>(t);
    case Ease::InOutQuint: return InOut(t, InPower<5>, OutPower<5>);
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * kPi);
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    // The halves meet at t = 0.5, where both exponents are 0 and each side gives 0.5.
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                      : 1.0f - std::exp2(10.0f - 20.0f * t) * 0.5f;
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOut(t, InCirc, OutCirc);
    case Ease::InBack: return InBack(t, kBackOvershoot);
    case Ease::OutBack: return OutBack(t, kBackOvershoot);
    case Ease::InOutBack:
      return InOut(
          t, [](float u) { return InBack(u, kBackInOutOvershoot); },
          [](float u) { return OutBack(u, kBackInOutOvershoot); });
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      return InOut(
          t, [](float u) { return InElastic(u, kElasticInOutPeriod); },
          [](float u) { return OutElastic(u, kElasticInOutPeriod); });
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, InBounce, OutBounce);
  }
  // Reached only by a value that is no enumerator, which then eases linearly.
  return t;
}

}  // namespace hangar::easing
