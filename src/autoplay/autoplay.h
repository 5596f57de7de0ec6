#pragma once
// The built-in player of `hangar --headless --autoplay`. It gives pointer input
// before each frame, as a child could, and says when it is done.
#include <memory>
#include <string>

#include "platform/world.h"

namespace hangar::app {

class AutoPlayer {
 public:
  virtual ~AutoPlayer() = default;
  // Queues this frame's input (press, move, release at screen points) from what the scene shows.
  virtual void BeforeFrame(hangar::World& world) = 0;
  virtual bool finished() const = 0;
  // 0 when it reached its goal, 1 when it got stuck.
  virtual int exitCode() const = 0;
  // One line on how the play went, printed when it finishes.
  virtual std::string summary() const = 0;
};

// The built-in player.
std::unique_ptr<AutoPlayer> MakeAutoPlayer();

}  // namespace hangar::app
