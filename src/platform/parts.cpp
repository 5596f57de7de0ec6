/*
 * Looks up clip kinds and art frames by name, and runs the play state of sounds and particle
 * effects. Playback keeps no countdown: it stores the game time of the start and compares it with
 * the world's clock when asked. Its reports go through the owning object to the world, so the
 * owner must be set before Play, Stop or IsPlaying is used, as AddAudio and AddParticles do.
 */
#include "platform/parts.h"

#include "platform/object.h"
#include "platform/world.h"

namespace hangar {

namespace {
using Kind = ClipDescription::Kind;
// Both lookups and the list for messages read this one table, so a new kind needs a row here to be
// found.
constexpr std::pair<Kind, std::string_view> kClipKinds[] = {
    {Kind::Tone, "tone"},   {Kind::Noise, "noise"},     {Kind::Chirp, "chirp"}, {Kind::Click, "click"},
    {Kind::Cheer, "cheer"}, {Kind::Hammer, "hammer"},   {Kind::Machine, "machine"}, {Kind::Spray, "spray"},
    {Kind::Bell, "bell"},   {Kind::Locked, "locked"},   {Kind::Tune, "tune"}};
}  // namespace

std::optional<ClipDescription::Kind> ClipKindNamed(std::string_view name) {
  for (const auto& [kind, text] : kClipKinds)
    if (text == name) return kind;
  return std::nullopt;
}

std::string_view ClipKindName(ClipDescription::Kind kind) {
  for (const auto& [k, text] : kClipKinds)
    if (k == kind) return text;
  return {};
}

std::string ClipKindNames() {
  std::string names;
  for (const auto& [kind, text] : kClipKinds) names += (names.empty() ? "\"" : ", \"") + std::string(text) + "\"";
  return names;
}

// The first of duplicate names wins; -1 for an unknown name is a number that SetFrame ignores.
int Art::FrameNumber(const std::string& name) const {
  for (size_t i = 0; i < frameNames.size(); ++i)
    if (frameNames[i] == name) return static_cast<int>(i);
  return -1;
}

void Sprite::SetFrame(int number) {
  if (art && number >= 0 && number < static_cast<int>(art->frameNames.size())) frame = number;
}

// Checks the range again because frame is a public field, and gives null too when a listed name
// has no entry in frames.
const ArtFrame* Sprite::CurrentFrame() const {
  if (!art || frame < 0 || frame >= static_cast<int>(art->frameNames.size())) return nullptr;
  auto it = art->frames.find(art->frameNames[frame]);
  return it == art->frames.end() ? nullptr : &it->second;
}

// A sound that is playing goes on from where it is (the menu music on a
// return home); the request still shows in the trace. A particle effect restarts.
void Playback::Play() {
  if (kind_ == EventKind::Sound && IsPlaying()) {
    Report(true);
    return;
  }
  playing_ = true;
  startedAt_ = owner_->world().now();
  Report(true);
}

void Playback::Stop() {
  if (!playing_) return;
  playing_ = false;
  Report(false);
}

void Playback::Report(bool play) {
  World& world = owner_->world();
  if (kind_ == EventKind::Sound) {
    world.EmitSound(*owner_, play ? SoundEvent::Action::Play : SoundEvent::Action::Stop);
  } else {
    world.Emit(kind_, owner_->name() + (play ? " play" : " stop"));
  }
}

// A clip of length 0.3 started at 2.0 counts as playing until just before 2.3. playing_ stays true
// after that, so a later Stop still reports, while Play starts the sound afresh.
bool Playback::IsPlaying() const {
  return playing_ && (loop || owner_->world().now() < startedAt_ + length());
}

}  // namespace hangar
