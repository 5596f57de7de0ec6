/*
 * Runs easing curves by enum value and converts between those values and their content names. Both
 * directions of the conversion share one table indexed by the enum's number, while Evaluate leaves
 * clamping and arithmetic to easing::Curve.
 */
#include "platform/easing.h"

#include <array>

#include "platform/easing_curves.h"

namespace hangar {
namespace {

// Entry i must name the Ease whose value is i, so a new curve goes at the same place in both
// lists.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",         "spring",
    "easeInQuad",     "easeOutQuad",     "easeInOutQuad",
    "easeInCubic",    "easeOutCubic",    "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",    "easeInOutQuart",
    "easeInQuint",    "easeOutQuint",    "easeInOutQuint",
    "easeInSine",     "easeOutSine",     "easeInOutSine",
    "easeInExpo",     "easeOutExpo",     "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",     "easeInOutCirc",
    "easeInBack",     "easeOutBack",     "easeInOutBack",
    "easeInElastic",  "easeOutElastic",  "easeInOutElastic",
    "easeInBounce",   "easeOutBounce",   "easeInOutBounce",
};
static_assert(static_cast<int>(Ease::InOutBounce) + 1 == kEaseCount);

}  // namespace

float Evaluate(Ease ease, float t) { return easing::Curve(ease, t); }

// The match is exact, including case; an unknown name gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<unsigned>(ease);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace hangar
