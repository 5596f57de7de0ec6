#pragma once
// The main menu as the window tests reach it through the real window: where
// its buttons and the parents' corner's switches stand, when its buttons come
// on, and the parents' gate answered as a grown-up would.
#include <gtest/gtest.h>

#include "platform/math.h"
#include "support/x_session.h"

namespace hangar::app {

// World points of the menu's buttons (play where it comes to rest after the intro).
inline constexpr Vec2 kMenuParents{-7.3f, -4.35f}, kMenuPlay{-0.78f, -1.98f};
// The parents' corner's switches, its "Open all levels" button and its close button.
inline constexpr Vec2 kCornerMusic{2.2f, 2.0f}, kCornerSounds{2.2f, 0.9f}, kCornerFullScreen{2.2f, -0.2f},
    kCornerOpenAll{-2.6f, -1.9f}, kCornerClose{5.5f, 3.6f};
// Where a tap does nothing: on the menu's backdrop, on the shade of its gate
// and of its parents' corner (and in the loading scene).
inline constexpr Vec2 kMenuNowhere{-8, 1};
// The menu's buttons come on after its intro: a wait of 0.5 s, then moves of
// 2, 1, 1 and 1 s and a wait of 1 s; and a frame to spare.
inline constexpr double kMenuButtonsOn = 6.5 + 0.1;
// Seconds a tap button waits after a tap before it takes the next.
inline constexpr double kButtonRearm = 0.3;

// The gate's first question in a menu started on its own with the default
// seed (nothing in the menu draws from the random source before it): its answer.
int FirstGateAnswer();
// Where the gate's key of a digit stands: keys 1..5 above, 6..9 and 0 below.
Vec2 GateKey(char digit);

// One tap at `world`, answered by the sound of `button` ("sound <button> play").
::testing::AssertionResult TapButton(XSession& x, Vec2 world, const std::string& button);
// In a menu started on its own: the grown-ups' button, then the gate's answer,
// each tap answered by its button's sound; a key typed twice waits for it to
// re-arm. The corner is open then.
::testing::AssertionResult OpenParentsCorner(XSession& x);

}  // namespace hangar::app
