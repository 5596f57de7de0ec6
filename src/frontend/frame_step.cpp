/*
 * Turns clock readings into bounded time steps, runs the game's frame with each, then passes the
 * results to the output.
 */
#include "frontend/frame_step.h"

#include <algorithm>

namespace hangar::app {

FrameStep::FrameStep(AppContext& context, FrontEndOutput& output) : context_(context), output_(output) {
  // The listener captures this, so the step must outlive any sound the context sends.
  context_.AddSoundListener([this](const SoundEvent& event) { output_.Heard(context_.world(), event); });
}

bool FrameStep::Run(double now) {
  // A clock that runs backwards counts as 0.
  const double dt = last_ ? std::clamp(now - *last_, 0.0, kLongestFrame) : kFirstFrame;
  last_ = now;
  const bool running = context_.Frame(dt);
  World& world = context_.world();
  output_.SyncSound(world);
  output_.FollowParents(context_.parentChoices());
  output_.Draw(world);
  return running;
}

}  // namespace hangar::app
