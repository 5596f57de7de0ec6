#include "frontend/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hangar::app {
namespace {

constexpr double kLongestClip = 60;                  // seconds
constexpr double kAttack = 0.005, kRelease = 0.02;   // seconds of fade in and out
constexpr double kStopFade = 0.01;                   // seconds a stopped voice takes to fall silent

// The sound event's object name: the text less its last word.
std::string SourceName(const std::string& text, std::string_view word) {
  if (text.size() <= word.size() + 1 || !text.ends_with(word)) return {};
  return text.substr(0, text.size() - word.size() - 1);
}

}  // namespace

std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate) {
  const double length = std::clamp(clip.length, 0.0, kLongestClip);
  const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(length * sampleRate)));
  const double attack = std::min(kAttack * sampleRate, n / 4.0), release = std::min(kRelease * sampleRate, n / 4.0);
  const float volume = std::clamp(clip.volume, 0.0f, 1.0f);
  std::vector<float> samples(n);
  double phase = 0;
  uint32_t noise = 0x2545F491;
  for (size_t i = 0; i < n; ++i) {
    double value = 0;
    switch (clip.kind) {
      case ClipDescription::Kind::Tone:
      case ClipDescription::Kind::Chirp: {
        const double frequency = clip.kind == ClipDescription::Kind::Tone
                                     ? clip.frequency
                                     : clip.frequency + (clip.endFrequency - clip.frequency) * static_cast<double>(i) / n;
        value = std::sin(phase);
        phase = std::fmod(phase + 2 * std::numbers::pi * frequency / sampleRate, 2 * std::numbers::pi);
        break;
      }
      case ClipDescription::Kind::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        value = static_cast<double>(noise) / 0x7FFFFFFF - 1;
        break;
    }
    const double envelope = std::min({1.0, (static_cast<double>(i) + 1) / attack, static_cast<double>(n - i) / release});
    samples[i] = static_cast<float>(value * envelope * volume);
  }
  return samples;
}

void SoundMixer::Heard(EventKind kind, const std::string& text) {
  if (kind != EventKind::Sound) return;
  if (std::string name = SourceName(text, "play"); !name.empty()) heardPlays_.insert(name);
  if (std::string name = SourceName(text, "stop"); !name.empty()) heardStops_.insert(name);
}

SoundMixer::Samples SoundMixer::ClipSamples(const ClipDescription& clip) {
  const ClipKey key{clip.kind, clip.frequency, clip.endFrequency, clip.volume, clip.length};
  Samples& samples = clips_[key];
  if (!samples) samples = std::make_shared<const std::vector<float>>(SynthesizeClip(clip, sampleRate_));
  return samples;
}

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

void SoundMixer::Sync(World& world) {
  std::set<ObjectId> present;
  for (Object* object : world.Objects()) {
    const AudioSource* source = object->audio();
    if (!source) continue;
    const ObjectId id = object->id();
    present.insert(id);
    auto seen = seenStarts_.find(id);
    // A source seen before restarted when its start time moved; a new one plays
    // when it is playing, or was started and already ended within the frame.
    const bool started = seen == seenStarts_.end()
                             ? source->IsPlaying() || heardPlays_.contains(object->name())
                             : seen->second != source->startedAt();
    seenStarts_[id] = source->startedAt();
    if (started) {
      Fade(id);
      voices_.push_back({id, ClipSamples(source->clip), 0, source->loop});
    } else if (Voice* voice = VoiceOf(id)) {
      // A one-shot plays out in real time even when game time has passed its end; only a stop cuts it.
      if ((voice->loop && !source->IsPlaying()) || heardStops_.contains(object->name())) voice->fading = true;
    }
  }
  for (Voice& voice : voices_)
    if (!present.contains(voice.source)) voice.fading = true;
  std::erase_if(seenStarts_, [&present](const auto& entry) { return !present.contains(entry.first); });
  heardPlays_.clear();
  heardStops_.clear();
}

void SoundMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  const float fadeStep = static_cast<float>(1 / (kStopFade * sampleRate_));
  for (Voice& voice : voices_) {
    const std::vector<float>& samples = *voice.samples;
    for (int i = 0; i < frames && voice.gain > 0; ++i) {
      if (voice.position >= samples.size()) {
        if (!voice.loop) {
          voice.gain = 0;
          break;
        }
        voice.position = 0;
      }
      out[i] += samples[voice.position++] * voice.gain;
      if (voice.fading) voice.gain -= fadeStep;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.gain <= 0; });
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hangar::app
