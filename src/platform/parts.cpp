#include "platform/parts.h"

#include "platform/object.h"
#include "platform/world.h"

namespace hangar {

int Art::FrameNumber(const std::string& name) const {
  for (size_t i = 0; i < frameNames.size(); ++i)
    if (frameNames[i] == name) return static_cast<int>(i);
  return -1;
}

void Sprite::SetFrame(int number) {
  if (art && number >= 0 && number < static_cast<int>(art->frameNames.size())) frame = number;
}

const ArtFrame* Sprite::CurrentFrame() const {
  if (!art || frame < 0 || frame >= static_cast<int>(art->frameNames.size())) return nullptr;
  auto it = art->frames.find(art->frameNames[frame]);
  return it == art->frames.end() ? nullptr : &it->second;
}

void Playback::Play() {
  playing_ = true;
  startedAt_ = owner_->world().now();
  owner_->world().Emit(kind_, owner_->name() + " play");
}

void Playback::Stop() {
  if (!playing_) return;
  playing_ = false;
  owner_->world().Emit(kind_, owner_->name() + " stop");
}

bool Playback::IsPlaying() const {
  return playing_ && (loop || owner_->world().now() < startedAt_ + length());
}

}  // namespace hangar
