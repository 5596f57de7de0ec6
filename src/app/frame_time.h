#pragma once
// Game time in the headless runner adds up 1/fps each frame, so it drifts from
// the exact multiples by rounding: a time T is reached when the clock is within
// this much of it.
namespace hangar::app {

inline constexpr double kTimeSlack = 1e-9;

}  // namespace hangar::app
