#pragma once
// Where a front end's pointer actions go: a press on a showing ad placeholder
// is the ad's (and so are that pointer's moves and release), every other one
// the game's input. Each action the game gets is told to the trace, as the
// input line the headless runner's scripts would give.
#include <functional>
#include <set>
#include <string>

#include "platform/math.h"
#include "platform/world.h"

namespace hangar::app {

struct PointerAction {
  enum class Kind { Press, Move, Release };
  Kind kind;
  int pointer;
  Vec2 at;   // the world's screen pixels; unused by a release
};

class PointerRouter {
 public:
  // `traced` gets "press X Y", "move X Y" (world units) and "release"; may be empty.
  using Traced = std::function<void(double gameTime, const std::string& line)>;

  explicit PointerRouter(Traced traced) : traced_(std::move(traced)) {}

  void Route(World& world, const PointerAction& action);

 private:
  Traced traced_;
  std::set<int> pointersOnAds_;   // pressed on an ad: their moves and release are the ad's
};

}  // namespace hangar::app
