/*
 * Keeps a list of playing voices: Heard adds or fades them as sound events come in, Sync fades
 * loops whose source has ended, and Mix sums them into one block of single-channel samples.
 * Stopping a voice only marks it as fading; its gain falls inside Mix, which alone removes spent
 * voices. Nothing here locks, so calls from different threads must not overlap.
 */
#include "frontend/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace hangar::app {
namespace {

constexpr double kStartFade = 0.005;   // seconds a voice takes to come in (no click at a loop's start)
constexpr double kStopFade = 0.01;     // seconds a stopped voice takes to fall silent
constexpr double kEndFade = 0.005;     // seconds over which a one-shot's last samples fade (no click at its end)

}  // namespace

SoundMixer::Samples SoundMixer::ClipSamples(const ClipDescription& clip) {
  const ClipKey key{clip.kind, clip.frequency, clip.endFrequency, clip.volume, clip.length};
  Samples& samples = clips_[key];
  if (!samples) samples = std::make_shared<const std::vector<float>>(SynthesizeClip(clip, sampleRate_));
  return samples;
}

// Skips fading voices, so a source may have old voices dying away beside its new one, but no more
// than one that is not fading.
SoundMixer::Voice* SoundMixer::VoiceOf(ObjectId source) {
  for (Voice& voice : voices_)
    if (voice.source == source && !voice.fading) return &voice;
  return nullptr;
}

void SoundMixer::Fade(ObjectId source) {
  if (Voice* voice = VoiceOf(source)) voice->fading = true;
}

size_t SoundMixer::fadingVoices() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.fading; }));
}

void SoundMixer::SetMuted(bool music, bool sounds) {
  musicMuted_ = music;
  soundsMuted_ = sounds;
}

void SoundMixer::Heard(const World& world, const SoundEvent& event) {
  if (event.action == SoundEvent::Action::Stop) {
    Fade(event.source);
    return;
  }
  const Object* object = world.Get(event.source);
  const AudioSource* source = object ? object->audio() : nullptr;
  if (!source) return;
  if (const Voice* voice = VoiceOf(object->id()); voice && voice->startedAt == source->startedAt()) return;
  Fade(object->id());
  voices_.push_back({object->id(), source->startedAt(), ClipSamples(source->clip), 0, source->loop,
                     source->clip.kind == ClipDescription::Kind::Tune});
}

void SoundMixer::Sync(const World& world) {
  for (Voice& voice : voices_) {
    if (!voice.loop || voice.fading) continue;
    const Object* object = world.Get(voice.source);
    const AudioSource* source = object ? object->audio() : nullptr;
    if (!source || !source->IsPlaying()) voice.fading = true;
  }
}

void SoundMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  // The gain lost per sample: at 48000 Hz a stop takes 480 samples, so 1/480 each.
  const float fadeStep = static_cast<float>(1 / (kStopFade * sampleRate_));
  const double startFade = kStartFade * sampleRate_, endFade = kEndFade * sampleRate_;
  for (Voice& voice : voices_) {
    const std::vector<float>& samples = *voice.samples;
    const float audible = (voice.music ? musicMuted_ : soundsMuted_) ? 0.0f : 1.0f;
    for (int i = 0; i < frames && voice.gain > 0; ++i) {
      if (voice.position >= samples.size()) {
        if (!voice.loop) {
          // Zero gain marks the finished voice for removal below.
          voice.gain = 0;
          break;
        }
        voice.position = 0;
        voice.wrapped = true;
      }
      const double sofar = static_cast<double>(voice.position);
      const double left = static_cast<double>(samples.size() - voice.position);
      // At 48000 Hz the fade-in spans 240 samples, from 1/240 up to 1. A wrapped loop skips it, or
      // each pass would begin with a dip.
      float edge = !voice.wrapped && sofar < startFade ? static_cast<float>((sofar + 1) / startFade) : 1.0f;
      if (!voice.loop && left < endFade) edge = std::min(edge, static_cast<float>(left / endFade));
      // The position advances even when muted, so unmuting picks the sound up where it would have
      // been.
      out[i] += samples[voice.position++] * voice.gain * audible * edge;
      if (voice.fading) voice.gain -= fadeStep;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.gain <= 0; });
  // Clamped only after all voices are summed, since together they can pass 1.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hangar::app
