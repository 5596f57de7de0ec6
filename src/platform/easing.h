#pragma once
#include <optional>
#include <string_view>

namespace hangar {

// Easing curves for tweens: linear, a damped spring and the Penner family.
enum class Ease : unsigned char {
  Linear, Spring,
  InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = 32;

// Eased progress for normalised time t in [0, 1]; exactly 0 at t = 0 and
// exactly 1 at t = 1 for every curve. Time outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// Content names: "linear", "spring", "easeInQuad", "easeOutBounce",
// "easeInOutElastic", ... (lower camel case).
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace hangar
