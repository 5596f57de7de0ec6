#pragma once
// The optional parts a scene object can carry. They are plain data with small
// operations; components act on them.
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/events.h"
#include "platform/math.h"

namespace hangar {

class Object;

struct Sprite {
  Color color = Color::White();
  int sortingOrder = 0;
  float fillAmount = 1;                 // horizontal fill, 0..1, left to right
  std::shared_ptr<const Art> art;
  int frame = 0;                        // index into art->frameNames
  Vec2 textureOffset;                   // scrolling backgrounds shift their art by this (in art widths)
  void SetFrame(int number);            // ignores numbers outside the art
  const ArtFrame* CurrentFrame() const;
};

struct SpriteAnimation {
  std::vector<int> frames;              // art frame numbers, cycled
  float framesPerSecond = 8;
  bool playing = false;
  bool playOnStart = false;
  double elapsed = 0;
  void Play() { playing = true; elapsed = 0; }
  void Stop() { playing = false; }
  bool IsPlaying() const { return playing; }
};

struct BoxCollider {
  Vec3 size{1, 1, 0.2f};
  Vec3 center;
  bool enabled = true;
};

// A synthesised sound; the front ends render it, the engine only times it.
struct ClipDescription {
  enum class Kind { Tone, Noise, Chirp, Click, Cheer, Hammer, Machine, Spray, Bell, Locked, Tune };
  Kind kind = Kind::Tone;
  float frequency = 440;                // Hz; start frequency of a chirp
  float endFrequency = 880;             // Hz, chirp only
  float volume = 0.5f;                  // 0..1
  double length = 0.3;                  // seconds
};

// The content's names of the clip kinds ("tone", "cheer", ...), and back.
std::optional<ClipDescription::Kind> ClipKindNamed(std::string_view name);
std::string_view ClipKindName(ClipDescription::Kind kind);
// "tone", "noise", ... in the order of the kinds, for messages.
std::string ClipKindNames();

// Something that plays for a while in game time and is seen in the trace: a
// sound or a particle burst. Play restarts a particle burst; a sound that is
// still playing plays on.
class Playback {
 public:
  bool loop = false;
  bool playOnAwake = false;
  void Play();
  void Stop();
  bool IsPlaying() const;
  double startedAt() const { return startedAt_; }

 protected:
  explicit Playback(EventKind kind) : kind_(kind) {}
  ~Playback() = default;
  virtual double length() const = 0;

 private:
  friend class Object;
  // A sound's play or stop goes out as a sound event, a particle burst's as a trace event.
  void Report(bool play);
  Object* owner_ = nullptr;
  EventKind kind_;
  bool playing_ = false;
  double startedAt_ = 0;
};

class AudioSource final : public Playback {
 public:
  AudioSource() : Playback(EventKind::Sound) {}
  ClipDescription clip;

 private:
  double length() const override { return clip.length; }
};

class ParticleEffect final : public Playback {
 public:
  ParticleEffect() : Playback(EventKind::Particles) {}
  Color startColor = Color::White();
  int count = 24;                       // particles per burst
  float speed = 2;                      // world units per second
  double duration = 1;                  // seconds per burst
  int sortingOrder = 0;

 private:
  double length() const override { return duration; }
};

struct Camera {
  float halfHeight = 5;                 // orthographic half-height in world units
  float aspect = 16.0f / 9.0f;
};

// A named path: the object's name is the path's name.
struct Path {
  std::vector<Vec3> points;
};

}  // namespace hangar
