#pragma once
// One frame of a front end, the same in the window and the browser: the real
// time since the last frame (the first counts as kFirstFrame; a stall counts
// as kLongestFrame at most, so it does not jump the game ahead), the game's
// frame, the sounds' sync, the parents' choices, the drawing. The front end
// owns the clock, the devices and the screen; the step hands the game's
// sounds to it as they happen.
#include <optional>

#include "platform/events.h"
#include "platform/world.h"
#include "session/app_context.h"

namespace hangar::app {

inline constexpr double kFirstFrame = 1.0 / 60;   // seconds
inline constexpr double kLongestFrame = 0.1;      // seconds

// What a front end puts out, called by its FrameStep.
class FrontEndOutput {
 public:
  // A sound's play or stop, as it happens inside a frame.
  virtual void Heard(const World& world, const SoundEvent& event) = 0;
  // After the game's frame: loops whose source stopped or went fade out.
  virtual void SyncSound(const World& world) = 0;
  // The parents' choices as they are after the frame (muting; the window's full screen).
  virtual void FollowParents(const ParentChoices& choices) = 0;
  virtual void Draw(World& world) = 0;

 protected:
  ~FrontEndOutput() = default;
};

class FrameStep {
 public:
  // Hands every sound of `context` to `output` from now on.
  FrameStep(AppContext& context, FrontEndOutput& output);

  // One frame at `now`, seconds of the front end's real clock: the game's
  // frame, then SyncSound, FollowParents and Draw. False once the game has asked to quit.
  bool Run(double now);

 private:
  AppContext& context_;
  FrontEndOutput& output_;
  std::optional<double> last_;
};

}  // namespace hangar::app
