#pragma once
// Plays an input script into a world, frame by frame, as the pointer (the
// mouse, id 0) and the device back key. Input due by a frame is queued before
// that frame runs; the dumps and preference reads due by it are taken after it
// has run, so they show the state at its game time. The input itself leaves no
// trace: what it does (sounds, loads, preference writes) does.
#include <optional>
#include <utility>
#include <vector>

#include "app/input_script.h"
#include "platform/world.h"

namespace hangar::app {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // `frameTime` is the game time the coming frame will have.
  void BeforeFrame(World& world, double frameTime);
  void AfterFrame(World& world);

 private:
  struct Drag {
    double start = 0, seconds = 0;
    Vec2 from, to;
  };

  void Apply(World& world, const ScriptCommand& command);
  void Press(World& world, Vec2 point);
  void Move(World& world, Vec2 point);
  void Release(World& world);

  InputScript script_;
  size_t next_ = 0;
  bool releaseNext_ = false;             // a tap's release, on the frame after its press
  std::optional<Drag> drag_;
  std::vector<const ScriptCommand*> observations_;
};

}  // namespace hangar::app
