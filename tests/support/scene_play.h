#pragma once
// Playing a station scene by the names of its objects, on top of a
// GameHarness: look at what the player sees, carry a part where the drop hint
// arrow points, or put it exactly on a point to test a strict bound.
//
//   GameHarness game({.prefs = {{"Level6Lock", 1}}});
//   ScenePlay play(game);
//   game.LoadScene(11);
//   ASSERT_TRUE(play.WaitForTool("Arrow1", "chair1"));
//   play.CarryToDropHint("chair1");
#include <optional>
#include <string>

#include "platform/math.h"
#include "support/game_harness.h"

namespace hangar {

class Draggable;
class Object;

class ScenePlay {
 public:
  explicit ScenePlay(GameHarness& game) : game_(game) {}

  // Throws when the scene has no object of that name.
  Object& Named(const std::string& name);
  float AlphaOf(const std::string& name) { return SpriteColor(name).a; }
  Color SpriteColor(const std::string& name);
  Vec2 WorldAt(const std::string& name);
  bool Exists(const std::string& name);

  // Runs frames until the game time reaches `t` (to the nearest frame).
  void RunTo(double t);
  // Runs until the tool hint arrow shows and a drag tool is on `object`.
  bool WaitForTool(const std::string& arrow, const std::string& object, double limitSeconds = 30);

  // The place the drop hint arrow that shows marks: below "Arrow", above "Arrowup".
  std::optional<Vec2> DropHintPlace();
  // Presses the object `grab` away from its position, drags it until its
  // position is where the drop hint points once it shows, and lets go.
  void CarryToDropHint(const std::string& name, Vec2 grab = {});

  // With `tool` held: drops its grab offset, so that the next drag frame puts
  // its object exactly where the finger goes, on `target`.
  void HoldExactlyAt(Draggable& tool, Vec2 target);

  // The time of the first log line `text`, running until it comes; none after `limitSeconds`.
  std::optional<double> WaitForLog(const std::string& text, double limitSeconds = 30);

 private:
  GameHarness& game_;
};

}  // namespace hangar
