#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hangar {
namespace {

using Kind = ClipDescription::Kind;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kLongestClip = 60;                   // seconds
constexpr double kAttack = 0.005, kRelease = 0.02;    // seconds of fade in and out of the plain kinds
constexpr double kSeam = 0.05;                        // seconds over which a loop's end blends into its start

double Hz(int midiNote) { return 440 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A little white-noise source, the same for every run.
class Noise {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 0x7FFFFFFF - 1;
  }

 private:
  uint32_t state_ = 0x2545F491;
};

// Scales the samples so that the loudest is `volume`.
void Normalise(std::vector<float>& samples, float volume) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  for (float& s : samples) s *= volume / loudest;
}

// Short fades at both ends against clicks.
void FadeEnds(std::vector<float>& samples, int rate) {
  const size_t n = samples.size();
  const double attack = std::min(kAttack * rate, n / 4.0), release = std::min(kRelease * rate, n / 4.0);
  for (size_t i = 0; i < n; ++i)
    samples[i] *= static_cast<float>(std::min({1.0, (static_cast<double>(i) + 1) / attack,
                                               static_cast<double>(n - i) / release}));
}

// A struck note added into `out` from `start` (seconds): partials of the
// fundamental (ratio, amplitude), each decaying with time constant `decay`
// times its own share; a note that runs past the end wraps round when `wrap`.
struct Partial {
  double ratio, amplitude, decayShare;
};
void Strike(std::vector<float>& out, int rate, double start, double frequency, double amplitude, double decay,
            std::initializer_list<Partial> partials, bool wrap) {
  const size_t n = out.size();
  const auto first = static_cast<size_t>(start * rate);
  const auto length = static_cast<size_t>(std::min(decay * 6, 4.0) * rate);
  const double attack = 0.004 * rate;
  for (size_t i = 0; i < length; ++i) {
    size_t at = first + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    const double t = static_cast<double>(i) / rate;
    double value = 0;
    for (const Partial& p : partials)
      value += p.amplitude * std::exp(-t / (decay * p.decayShare)) * std::sin(kTwoPi * frequency * p.ratio * t);
    out[at] += static_cast<float>(amplitude * value * std::min(1.0, (static_cast<double>(i) + 1) / attack));
  }
}

// Renders `n + seam` samples with `sample(i)` and folds the extra tail over
// the start, so that the last sample runs on into the first.
template <class Fn>
std::vector<float> Seamless(size_t n, int rate, Fn sample) {
  const size_t seam = std::min(n / 2, static_cast<size_t>(kSeam * rate));
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(sample(i));
  for (size_t i = 0; i < seam; ++i) {
    const double w = (static_cast<double>(i) + 0.5) / static_cast<double>(seam);
    out[i] = static_cast<float>(out[i] * w + sample(n + i) * (1 - w));
  }
  return out;
}

std::vector<float> Plain(const ClipDescription& clip, size_t n, int rate) {
  std::vector<float> samples(n);
  double phase = 0;
  Noise noise;
  for (size_t i = 0; i < n; ++i) {
    double value = 0;
    if (clip.kind == Kind::Noise) {
      value = noise.Next();
    } else {
      const double f = clip.kind == Kind::Tone
                           ? clip.frequency
                           : clip.frequency + (clip.endFrequency - clip.frequency) * static_cast<double>(i) / n;
      value = std::sin(phase);
      phase = std::fmod(phase + kTwoPi * f / rate, kTwoPi);
    }
    samples[i] = static_cast<float>(value * std::clamp(clip.volume, 0.0f, 1.0f));
  }
  FadeEnds(samples, rate);
  return samples;
}

// A soft, short tick: a high blip over a breath of noise.
std::vector<float> Click(const ClipDescription& clip, size_t n, int rate) {
  std::vector<float> out(n);
  const double decay = std::max(0.008, clip.length / 5);
  Strike(out, rate, 0, clip.frequency, 1, decay, {{1, 1, 1}, {2, 0.3, 0.5}}, false);
  Noise noise;
  for (size_t i = 0; i < std::min(n, static_cast<size_t>(0.004 * rate)); ++i)
    out[i] += static_cast<float>(0.3 * noise.Next() * (1 - static_cast<double>(i) / (0.004 * rate)));
  return out;
}

// A bright rising arpeggio (root, third, fifth, octave) with a sparkle on top.
std::vector<float> Cheer(const ClipDescription& clip, size_t n, int rate) {
  std::vector<float> out(n);
  const double step = clip.length / 6;
  const double ratios[] = {1, 1.25, 1.5, 2};
  for (int i = 0; i < 4; ++i)
    Strike(out, rate, i * step, clip.frequency * ratios[i], i == 3 ? 1.2 : 1, i == 3 ? clip.length / 3 : step * 1.5,
           {{1, 1, 1}, {2, 0.35, 0.5}, {3, 0.12, 0.3}}, false);
  Strike(out, rate, 3 * step, clip.frequency * 4, 0.25, clip.length / 4, {{1, 1, 1}, {1.5, 0.5, 0.6}}, false);
  return out;
}

// A mallet on metal: a low thump falling in pitch, a ring and a tap of noise.
std::vector<float> Hammer(const ClipDescription& clip, size_t n, int rate) {
  std::vector<float> out(n);
  Noise noise;
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 90 + 110 * std::exp(-t / 0.02);
    phase += kTwoPi * f / rate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.05) + 0.35 * noise.Next() * std::exp(-t / 0.006));
  }
  Strike(out, rate, 0, clip.frequency, 0.35, 0.06, {{1, 1, 1}, {2.76, 0.5, 0.6}}, false);
  return out;
}

// A motor's hum: harmonics of the frequency, gently throbbing.
std::vector<float> Machine(const ClipDescription& clip, size_t n, int rate) {
  return Seamless(n, rate, [&](size_t i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0;
    for (int k = 1; k <= 6; ++k) value += std::sin(kTwoPi * clip.frequency * k * t) / k;
    return value * (0.8 + 0.2 * std::sin(kTwoPi * 6 * t));
  });
}

// A soft hiss: noise through a band around the frequency.
std::vector<float> Spray(const ClipDescription& clip, size_t n, int rate) {
  Noise noise;
  const double high = 1 - std::exp(-kTwoPi * std::min<double>(clip.frequency * 1.5, rate * 0.45) / rate);
  const double low = 1 - std::exp(-kTwoPi * clip.frequency * 0.4 / rate);
  std::vector<double> band(n + static_cast<size_t>(kSeam * rate) + 1);
  double a = 0, b = 0;
  for (double& s : band) {
    const double x = noise.Next();
    a += high * (x - a);
    b += low * (x - b);
    s = a - b;
  }
  return Seamless(n, rate, [&](size_t i) { return band[i]; });
}

// A small bell: a strike with the partials of a bell.
std::vector<float> Bell(const ClipDescription& clip, size_t n, int rate) {
  std::vector<float> out(n);
  Strike(out, rate, 0, clip.frequency, 1, clip.length / 3,
         {{1, 1, 1}, {2, 0.5, 0.7}, {2.76, 0.35, 0.5}, {5.4, 0.2, 0.3}}, false);
  return out;
}

// "Not yet": two soft notes, the second a fourth lower.
std::vector<float> Locked(const ClipDescription& clip, size_t n, int rate) {
  std::vector<float> out(n);
  const double half = clip.length / 2;
  Strike(out, rate, 0, clip.frequency, 1, half / 2.5, {{1, 1, 1}, {3, 0.25, 0.5}}, false);
  Strike(out, rate, half * 0.8, clip.frequency * 0.75, 1, half / 2, {{1, 1, 1}, {3, 0.25, 0.5}}, false);
  return out;
}

// ---------------------------------------------------------------- the tune

struct Note {
  int pitch;     // midi note number
  int beats;
};

// Sixteen bars of four beats in C major: two eight-bar phrases.
constexpr Note kMelody[] = {
    {72, 1}, {76, 1}, {79, 1}, {76, 1}, {77, 1}, {81, 1}, {79, 2}, {76, 1}, {79, 1}, {84, 1}, {79, 1}, {74, 2},
    {67, 2}, {72, 1}, {74, 1}, {76, 1}, {77, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 1}, {77, 1}, {76, 1}, {74, 1},
    {71, 1}, {72, 4}, {81, 1}, {79, 1}, {77, 1}, {76, 1}, {77, 1}, {79, 1}, {81, 2}, {79, 1}, {77, 1}, {76, 1},
    {74, 1}, {76, 1}, {77, 1}, {79, 2}, {84, 1}, {83, 1}, {81, 1}, {79, 1}, {81, 1}, {77, 1}, {74, 1}, {77, 1},
    {76, 1}, {79, 1}, {74, 1}, {71, 1}, {72, 4}};

// The root of each bar's chord (an octave below middle C and lower); minor where marked.
struct Chord {
  int root;
  bool minor = false;
};
constexpr Chord kChords[] = {{48}, {53}, {48}, {43}, {48}, {48}, {43}, {48},
                             {53}, {53}, {43}, {48}, {45, true}, {53}, {43}, {48}};
constexpr int kBeatsPerBar = 4;
constexpr int kBeats = 64;

std::vector<float> Tune(size_t n, int rate) {
  std::vector<float> out(n);
  const double beat = static_cast<double>(n) / rate / kBeats;
  int at = 0;
  for (const Note& note : kMelody) {
    Strike(out, rate, at * beat, Hz(note.pitch), 1, 0.25 + 0.15 * note.beats, {{1, 1, 1}, {2, 0.25, 0.5}, {3, 0.1, 0.3}},
           true);
    at += note.beats;
  }
  int bar = 0;
  for (const Chord& chord : kChords) {
    const double start = bar * kBeatsPerBar * beat;
    for (int half = 0; half < 2; ++half)
      Strike(out, rate, start + half * 2 * beat, Hz(chord.root - 12), 0.7, 0.5, {{1, 1, 1}, {2, 0.4, 0.6}}, true);
    for (int offBeat : {1, 3})
      for (int interval : {0, chord.minor ? 3 : 4, 7})
        Strike(out, rate, start + offBeat * beat, Hz(chord.root + 12 + interval), 0.18, 0.3, {{1, 1, 1}}, true);
    ++bar;
  }
  return out;
}

}  // namespace

std::vector<float> SynthesizeClip(const ClipDescription& clip, int sampleRate) {
  const double length = std::clamp(clip.length, 0.0, kLongestClip);
  const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(length * sampleRate)));
  std::vector<float> samples;
  switch (clip.kind) {
    case Kind::Tone:
    case Kind::Chirp:
    case Kind::Noise: return Plain(clip, n, sampleRate);
    case Kind::Click: samples = Click(clip, n, sampleRate); break;
    case Kind::Cheer: samples = Cheer(clip, n, sampleRate); break;
    case Kind::Hammer: samples = Hammer(clip, n, sampleRate); break;
    case Kind::Machine: samples = Machine(clip, n, sampleRate); break;
    case Kind::Spray: samples = Spray(clip, n, sampleRate); break;
    case Kind::Bell: samples = Bell(clip, n, sampleRate); break;
    case Kind::Locked: samples = Locked(clip, n, sampleRate); break;
    case Kind::Tune: samples = Tune(n, sampleRate); break;
  }
  Normalise(samples, std::clamp(clip.volume, 0.0f, 1.0f));
  const bool loops = clip.kind == Kind::Machine || clip.kind == Kind::Spray || clip.kind == Kind::Tune;
  if (!loops) FadeEnds(samples, sampleRate);
  return samples;
}

}  // namespace hangar
