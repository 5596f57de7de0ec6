#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/object.h"
#include "platform/world.h"

namespace hangar {
namespace {

// Waiting: in its delay, start value not taken yet. Done: at its target, its
// on-complete step not run yet (only inside Advance). Dead: its slot is free.
enum class State : uint8_t { Waiting, Running, Done, Dead };

constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;
constexpr int kSamplesPerSegment = 16;     // for the length of a path's stretches
constexpr float kSamePoint = 1e-4f;        // a path starting where the object stands

uint8_t AxesMask(const Axes& axes) {
  return static_cast<uint8_t>((axes.x ? kAxisX : 0) | (axes.y ? kAxisY : 0) | (axes.z ? kAxisZ : 0));
}

Vec3 AxesValues(const Axes& axes) { return {axes.x.value_or(0), axes.y.value_or(0), axes.z.value_or(0)}; }

// Exact at both ends: a at e = 0, b at e = 1.
float Lerp(float a, float b, float e) { return a * (1 - e) + b * e; }

Vec3 Blend(Vec3 current, Vec3 from, Vec3 to, float e, uint8_t axes) {
  return {axes & kAxisX ? Lerp(from.x, to.x, e) : current.x,
          axes & kAxisY ? Lerp(from.y, to.y, e) : current.y,
          axes & kAxisZ ? Lerp(from.z, to.z, e) : current.z};
}

float ChangeLength(Vec3 from, Vec3 to, uint8_t axes) {
  const Vec3 d = to - from;
  return Vec3{axes & kAxisX ? d.x : 0, axes & kAxisY ? d.y : 0, axes & kAxisZ ? d.z : 0}.Length();
}

// Move and path are one kind when a new tween replaces the running ones.
TweenKind ReplacementKind(TweenKind kind) { return kind == TweenKind::Path ? TweenKind::Move : kind; }

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

// The per-frame record, one cache line. Move, scale and rotate tween `from` to
// `to` on the axes in `axes`; fill uses the x members; a shake keeps its
// amount in `to` and its current offset in `from`.
struct alignas(64) Tween {
  Object* object = nullptr;
  double start = 0;              // request time + delay, moved on by pauses
  double duration = 0;
  Vec3 from, to;
  uint32_t slot = 0;
  TweenKind kind = TweenKind::Move;
  Ease ease = Ease::Linear;
  LoopMode loop = LoopMode::None;
  uint8_t axes = kAllAxes;
  State state = State::Waiting;
  bool paused = false;
  bool local = false;
  bool fresh = true;             // not advanced yet: the builder may still change it
  bool offsetApplied = false;    // a shake's offset is in the object's position
};

struct Completion {
  double end;
  uint64_t sequence;
  uint32_t slot, generation;
};

// Heap order: the earliest end, then the earliest request, comes first.
bool EndsLater(const Completion& a, const Completion& b) {
  return a.end != b.end ? a.end > b.end : a.sequence > b.sequence;
}

// What a request needs besides the per-frame record, reached through the
// stable slot number that builders and the per-object index hold.
struct Slot {
  uint32_t generation = 0;
  uint32_t index = 0;            // into the per-frame records
  bool live = false;
  ObjectId object = 0;
  std::vector<uint32_t>* objectTweens = nullptr;   // the object's list in byObject (stable while it lives)
  uint64_t sequence = 0;
  double requested = 0;          // the world's event time at the request
  double speed = 0;              // > 0: the duration follows from the change
  double pausedAt = 0;
  ComponentId onCompleteTarget = 0;
  std::string onCompleteStep;
  // The step itself, found when it was given; none when the target offers no
  // such step without an argument (the call by name then reports the fault).
  const StepEntry* onCompleteEntry = nullptr;
  std::vector<Vec3> points;      // a path: the points asked for; once started, the curve's control points
  std::vector<float> segmentEnds;  // a path: share of the time at the end of each stretch
  Vec3 shakeBase, shakeShown;    // a shake: the position without and with its offset, as last applied
};

}  // namespace

struct TweenSystem::Impl {
  Impl(TweenSystem& owner, World& world) : owner(owner), world(world) {}

  TweenSystem& owner;
  World& world;
  std::vector<Tween> tweens;     // in request order; dead records stay until RemoveDead
  // The tween lists of objects that have tweened. A list that empties stays
  // (tweens end and are reissued all the time); a deleted object's goes.
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  std::unordered_map<ObjectId, std::vector<uint32_t>> byObject;
  std::vector<Completion> completions;
  uint64_t nextSequence = 0;
  size_t liveCount = 0;
  size_t shakeCount = 0;
  size_t deadCount = 0;          // dead records in `tweens`
  std::string firing;            // the on-complete step being run, reused to spare an allocation per completion

  TweenBuilder Add(Object& object, TweenKind kind, Vec3 to, uint8_t axes, double seconds, Component* issuer) {
    uint32_t slot;
    if (freeSlots.empty()) {
      slot = static_cast<uint32_t>(slots.size());
      slots.emplace_back();
    } else {
      slot = freeSlots.back();
      freeSlots.pop_back();
    }
    Slot& s = slots[slot];
    s.live = true;
    s.index = static_cast<uint32_t>(tweens.size());
    s.object = object.id();
    s.sequence = nextSequence++;
    s.requested = world.now();
    s.speed = 0;
    s.onCompleteTarget = 0;
    s.onCompleteEntry = nullptr;

    Tween& t = tweens.emplace_back();
    t.object = &object;
    t.start = s.requested;
    t.duration = seconds > 0 ? seconds : 0;
    t.to = to;
    t.slot = slot;
    t.kind = kind;
    t.axes = axes;

    s.objectTweens = &byObject[s.object];
    s.objectTweens->push_back(slot);
    ++liveCount;
    if (kind == TweenKind::Shake) ++shakeCount;
    return TweenBuilder(&owner, slot, s.generation, issuer);
  }

  // The tween a builder still may change, or nullptr.
  Tween* Configurable(uint32_t slot, uint32_t generation) {
    if (slot >= slots.size() || !slots[slot].live || slots[slot].generation != generation) return nullptr;
    Tween& t = tweens[slots[slot].index];
    return t.fresh ? &t : nullptr;
  }

  void Kill(uint32_t slot, bool restoreShake) {
    Slot& s = slots[slot];
    Tween& t = tweens[s.index];
    if (t.kind == TweenKind::Shake) {
      --shakeCount;
      if (restoreShake && t.offsetApplied) t.object->SetLocalPosition(Unshaken(t));
    }
    t.state = State::Dead;
    ++deadCount;
    std::erase(*s.objectTweens, slot);
    s.live = false;
    ++s.generation;
    s.onCompleteStep.clear();
    s.points.clear();
    s.segmentEnds.clear();
    freeSlots.push_back(slot);
    --liveCount;
  }

  // Kills the object's tweens in request order; `forget` drops its list too (the object is gone).
  void KillAllOf(ObjectId object, bool restoreShake, bool forget) {
    auto it = byObject.find(object);
    if (it == byObject.end()) return;
    while (!it->second.empty()) Kill(it->second.front(), restoreShake);
    if (forget) byObject.erase(it);
  }

  static Vec3 Position(const Tween& t) {
    return t.local || !t.object->parent() ? t.object->localPosition() : t.object->WorldPosition();
  }

  static void SetPosition(const Tween& t, Vec3 p) {
    if (t.local || !t.object->parent()) {
      t.object->SetLocalPosition(p);
    } else {
      t.object->SetWorldPosition(p);
    }
  }

  // Stops the tweens of the same kind on the object that are under way when
  // `starter` starts: running, paused after their start, looping, or finished
  // in this frame but later than `starter` started.
  void StopReplaced(const Tween& starter) {
    std::vector<uint32_t>& list = *slots[starter.slot].objectTweens;   // holds the starter, so Kill never empties it
    const TweenKind kind = ReplacementKind(starter.kind);
    for (size_t i = list.size(); i-- > 0;) {
      const uint32_t slot = list[i];
      if (slot == starter.slot) continue;
      const Tween& other = tweens[slots[slot].index];
      if (ReplacementKind(other.kind) != kind || other.state == State::Waiting) continue;
      const bool endsLater = other.loop != LoopMode::None || other.start + other.duration > starter.start;
      if ((other.state == State::Running && other.paused) || endsLater) Kill(slot, false);
    }
  }

  // Builds the curve from `start` through the path's points; returns its length.
  static float BuildCurve(Slot& s, Vec3 start) {
    std::vector<Vec3> through;
    through.reserve(s.points.size() + 1);
    if (s.points.empty() || (s.points.front() - start).Length() > kSamePoint) through.push_back(start);
    through.insert(through.end(), s.points.begin(), s.points.end());
    if (through.size() == 1) through.push_back(through.front());
    const size_t n = through.size();

    s.points.clear();
    s.points.push_back(through[0] * 2 - through[1]);
    s.points.insert(s.points.end(), through.begin(), through.end());
    s.points.push_back(through[n - 1] * 2 - through[n - 2]);

    std::vector<float> lengths(n - 1);
    float total = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
      Vec3 previous = through[i];
      for (int k = 1; k <= kSamplesPerSegment; ++k) {
        const Vec3 p = CatmullRom(s.points[i], s.points[i + 1], s.points[i + 2], s.points[i + 3],
                                  static_cast<float>(k) / kSamplesPerSegment);
        lengths[i] += (p - previous).Length();
        previous = p;
      }
      total += lengths[i];
    }
    s.segmentEnds.resize(n - 1);
    float sum = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
      sum += lengths[i];
      s.segmentEnds[i] = total > 0 ? sum / total : static_cast<float>(i + 1) / static_cast<float>(n - 1);
    }
    s.segmentEnds.back() = 1;
    return total;
  }

  // The point at eased progress e; progress beyond [0, 1] extends the end stretches.
  static Vec3 CurvePoint(const Slot& s, float e) {
    const auto& ends = s.segmentEnds;
    const size_t i = std::min(static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), e) - ends.begin()),
                              ends.size() - 1);
    const float begin = i ? ends[i - 1] : 0;
    const float span = ends[i] - begin;
    const float local = span > 0 ? (e - begin) / span : 1;
    return CatmullRom(s.points[i], s.points[i + 1], s.points[i + 2], s.points[i + 3], local);
  }

  // Takes the start value when the delay has run out. The object is alive:
  // a deleted object's tweens are dropped with it (ForgetObject).
  void Begin(Tween& t) {
    Slot& s = slots[t.slot];
    if (t.kind != TweenKind::Shake) StopReplaced(t);
    Object& o = *t.object;
    float distance = 0;
    switch (t.kind) {
      case TweenKind::Move:
        t.from = Position(t);
        distance = ChangeLength(t.from, t.to, t.axes);
        break;
      case TweenKind::Path:
        t.from = Position(t);
        distance = BuildCurve(s, t.from);
        break;
      case TweenKind::Scale:
        t.from = o.localScale();
        distance = ChangeLength(t.from, t.to, t.axes);
        break;
      case TweenKind::Rotate:
        t.from = o.localEuler();
        distance = ChangeLength(t.from, t.to, t.axes);
        break;
      case TweenKind::Shake:
        t.from = {};
        distance = t.to.Length();
        break;
      case TweenKind::Fill:
        t.from.x = o.sprite() ? o.sprite()->fillAmount : t.to.x;
        distance = std::abs(t.to.x - t.from.x);
        break;
    }
    if (s.speed > 0) t.duration = distance / s.speed;
    t.state = State::Running;
  }

  [[gnu::noinline]] void Apply(Tween& t, float e) {
    Object& o = *t.object;
    switch (t.kind) {
      case TweenKind::Move:
        SetPosition(t, Blend(t.axes == kAllAxes ? Vec3{} : Position(t), t.from, t.to, e, t.axes));
        break;
      case TweenKind::Path:
        SetPosition(t, CurvePoint(slots[t.slot], e));
        break;
      case TweenKind::Scale:
        o.SetLocalScale(Blend(o.localScale(), t.from, t.to, e, t.axes));
        break;
      case TweenKind::Rotate:
        o.SetLocalEuler(Blend(o.localEuler(), t.from, t.to, e, t.axes));
        break;
      case TweenKind::Shake: {
        const float left = 1 - e;
        Random& random = world.random();
        t.from.x = random.Range(-t.to.x, t.to.x) * left;
        t.from.y = random.Range(-t.to.y, t.to.y) * left;
        t.from.z = random.Range(-t.to.z, t.to.z) * left;
        break;
      }
      case TweenKind::Fill:
        if (Sprite* sprite = o.sprite()) sprite->fillAmount = Lerp(t.from.x, t.to.x, e);
        break;
    }
  }

  // Sets the exact target and queues the on-complete step.
  [[gnu::noinline]] void Finish(Tween& t) {
    switch (t.kind) {
      case TweenKind::Path: SetPosition(t, slots[t.slot].points[slots[t.slot].points.size() - 2]); break;
      case TweenKind::Shake: t.from = {}; break;
      default: Apply(t, 1); break;
    }
    t.state = State::Done;
    const Slot& s = slots[t.slot];
    completions.push_back({t.start + t.duration, s.sequence, t.slot, s.generation});
    std::push_heap(completions.begin(), completions.end(), EndsLater);
  }

  // Whether a whole number of cycles is odd, as fmod(whole, 2) != 0 tells
  // it, without the library call: `elapsed` is never negative here.
  static bool Odd(double whole) {
    const double half = whole / 2;
    return std::floor(half) != half || std::isinf(whole);
  }

  static float CyclePosition(const Tween& t, double elapsed) {
    if (t.duration <= 0) return 1;
    const double cycles = elapsed / t.duration;
    const double whole = std::floor(cycles);
    const auto within = static_cast<float>(cycles - whole);
    return t.loop == LoopMode::PingPong && Odd(whole) ? 1 - within : within;
  }

  // The common case first, small enough to inline into the frame loop: a
  // running, unpaused, once-only tween in the middle of its time.
  void AdvanceOne(size_t index, double now) {
    Tween& t = tweens[index];
    if (t.state != State::Running || t.paused || t.loop != LoopMode::None) [[unlikely]] {
      AdvanceOther(t, now);
      return;
    }
    const double elapsed = now - t.start;
    if (elapsed >= t.duration) [[unlikely]] {
      Finish(t);
      return;
    }
    const float e = Evaluate(t.ease, static_cast<float>(elapsed / t.duration));
    if (t.kind == TweenKind::Move && t.axes == kAllAxes) [[likely]] {
      SetPosition(t, {Lerp(t.from.x, t.to.x, e), Lerp(t.from.y, t.to.y, e), Lerp(t.from.z, t.to.z, e)});
    } else {
      Apply(t, e);
    }
  }

  [[gnu::noinline]] void AdvanceOther(Tween& t, double now) {
    if (t.fresh) t.fresh = false;
    if (t.state > State::Running || t.paused || now < t.start) return;
    if (t.state == State::Waiting) Begin(t);
    const double elapsed = now - t.start;
    if (t.loop != LoopMode::None) {
      Apply(t, Evaluate(t.ease, CyclePosition(t, elapsed)));
    } else if (elapsed >= t.duration) {
      Finish(t);
    } else {
      Apply(t, Evaluate(t.ease, static_cast<float>(elapsed / t.duration)));
    }
  }

  // The object's position without the shake's offset: exactly the position
  // it had when nothing else moved it since, else the offset taken away.
  Vec3 Unshaken(const Tween& t) const {
    const Slot& s = slots[t.slot];
    const Vec3 p = t.object->localPosition();
    return p == s.shakeShown ? s.shakeBase : p - t.from;
  }

  // Shake offsets stay out of the positions while the other tweens run, so
  // that absolute moves and start values never see them. They come off in
  // the reverse order they went on, so that stacked shakes restore exactly.
  void RemoveShakeOffsets() {
    for (size_t i = tweens.size(); i-- > 0;) {
      Tween& t = tweens[i];
      if (t.kind != TweenKind::Shake || t.state == State::Dead || !t.offsetApplied) continue;
      t.object->SetLocalPosition(Unshaken(t));
      t.offsetApplied = false;
    }
  }

  void ApplyShakeOffsets() {
    for (Tween& t : tweens) {
      if (t.kind != TweenKind::Shake || t.state == State::Dead) continue;
      Slot& s = slots[t.slot];
      s.shakeBase = t.object->localPosition();
      s.shakeShown = s.shakeBase + t.from;
      t.object->SetLocalPosition(s.shakeShown);
      t.offsetApplied = true;
    }
  }

  void FireCompletions(double now) {
    size_t advanced = tweens.size();
    while (!completions.empty()) {
      std::pop_heap(completions.begin(), completions.end(), EndsLater);
      const Completion done = completions.back();
      completions.pop_back();
      Slot& s = slots[done.slot];
      if (!s.live || s.generation != done.generation) continue;
      const ComponentId target = s.onCompleteTarget;
      const StepEntry* entry = s.onCompleteEntry;
      if (!entry) firing.assign(s.onCompleteStep);
      Kill(done.slot, false);
      if (!target) continue;
      Component* component = world.GetComponent(target);
      if (!component) continue;
      SetEventTime(world, done.end);
      if (entry) {
        entry->call(*component, 0);
      } else {
        world.Call(*component, firing);
      }
      // Tweens started by the step count from its end time and catch up now.
      for (; advanced < tweens.size(); ++advanced) AdvanceOne(advanced, now);
    }
  }

  // Dead records are skipped as they are met; the array is compacted (in
  // request order) once they make up a quarter of it, so that a frame where
  // one of many tweens ends does not rewrite every live one, while a few
  // tweens are not followed by many dead ones.
  void RemoveDead() {
    if (deadCount == 0 || deadCount * 4 < tweens.size()) return;
    deadCount = 0;
    size_t kept = 0;
    for (size_t i = 0; i < tweens.size(); ++i) {
      if (tweens[i].state == State::Dead) continue;
      if (kept != i) tweens[kept] = tweens[i];
      slots[tweens[kept].slot].index = static_cast<uint32_t>(kept);
      ++kept;
    }
    tweens.resize(kept);
  }
};

// ---------------------------------------------------------------- builder

TweenBuilder& TweenBuilder::Delay(double seconds) {
  if (!system_) return *this;
  auto& impl = *system_->impl_;
  if (Tween* t = impl.Configurable(slot_, generation_)) t->start = impl.slots[slot_].requested + std::max(seconds, 0.0);
  return *this;
}

TweenBuilder& TweenBuilder::Ease(hangar::Ease ease) {
  if (!system_) return *this;
  if (Tween* t = system_->impl_->Configurable(slot_, generation_)) t->ease = ease;
  return *this;
}

TweenBuilder& TweenBuilder::Loop(LoopMode mode) {
  if (!system_) return *this;
  if (Tween* t = system_->impl_->Configurable(slot_, generation_)) t->loop = mode;
  return *this;
}

TweenBuilder& TweenBuilder::Speed(double unitsPerSecond) {
  if (!system_) return *this;
  auto& impl = *system_->impl_;
  if (!impl.Configurable(slot_, generation_)) return *this;
  if (unitsPerSecond > 0) {
    impl.slots[slot_].speed = unitsPerSecond;
  } else {
    impl.world.ContentFault("tween speed " + std::to_string(unitsPerSecond) + " is not positive; the time is kept");
  }
  return *this;
}

TweenBuilder& TweenBuilder::Local(bool local) {
  if (!system_) return *this;
  if (Tween* t = system_->impl_->Configurable(slot_, generation_)) t->local = local;
  return *this;
}

TweenBuilder& TweenBuilder::Then(std::string step) {
  if (!system_) return *this;
  if (issuer_) return Then(*issuer_, std::move(step));
  system_->impl_->world.ContentFault("tween on-complete step \"" + step + "\" has no component to call");
  return *this;
}

TweenBuilder& TweenBuilder::Then(Component& target, std::string step) {
  if (!system_) return *this;
  auto& impl = *system_->impl_;
  if (!impl.Configurable(slot_, generation_)) return *this;
  const StepEntry* entry = target.info().FindStep(step);
  impl.slots[slot_].onCompleteTarget = target.id();
  impl.slots[slot_].onCompleteEntry = entry && entry->arity == 0 ? entry : nullptr;
  impl.slots[slot_].onCompleteStep = std::move(step);
  return *this;
}

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem(World& world) : impl_(std::make_unique<Impl>(*this, world)) {}

TweenSystem::~TweenSystem() = default;

void TweenSystem::SetEventTime(World& world, double time) { world.eventTime_ = time; }

TweenBuilder TweenSystem::Move(Object& object, Axes target, double seconds, Component* issuer) {
  return impl_->Add(object, TweenKind::Move, AxesValues(target), AxesMask(target), seconds, issuer);
}

TweenBuilder TweenSystem::MovePath(Object& object, const std::vector<Vec3>& points, double seconds,
                                   Component* issuer) {
  TweenBuilder builder = impl_->Add(object, TweenKind::Path, {}, kAllAxes, seconds, issuer);
  impl_->slots[impl_->tweens.back().slot].points = points;
  return builder;
}

TweenBuilder TweenSystem::Scale(Object& object, Axes target, double seconds, Component* issuer) {
  return impl_->Add(object, TweenKind::Scale, AxesValues(target), AxesMask(target), seconds, issuer);
}

TweenBuilder TweenSystem::Rotate(Object& object, Axes target, double seconds, Component* issuer) {
  return impl_->Add(object, TweenKind::Rotate, AxesValues(target), AxesMask(target), seconds, issuer);
}

TweenBuilder TweenSystem::Shake(Object& object, Vec3 amount, double seconds, Component* issuer) {
  return impl_->Add(object, TweenKind::Shake, amount, kAllAxes, seconds, issuer);
}

TweenBuilder TweenSystem::Fill(Object& object, float target, double seconds, Component* issuer) {
  if (!object.sprite()) {
    const std::string asker = issuer ? std::string(issuer->info().name) + ": " : "";
    impl_->world.ContentFault(asker + "object \"" + object.name() + "\" has no sprite to fill");
    return {};
  }
  return impl_->Add(object, TweenKind::Fill, {target, 0, 0}, kAxisX, seconds, issuer);
}

void TweenSystem::Pause(const Object& object) {
  auto it = impl_->byObject.find(object.id());
  if (it == impl_->byObject.end()) return;
  for (uint32_t slot : it->second) {
    Tween& t = impl_->tweens[impl_->slots[slot].index];
    if (t.paused) continue;
    t.paused = true;
    impl_->slots[slot].pausedAt = impl_->world.now();
  }
}

void TweenSystem::Resume(const Object& object) {
  auto it = impl_->byObject.find(object.id());
  if (it == impl_->byObject.end()) return;
  for (uint32_t slot : it->second) {
    Tween& t = impl_->tweens[impl_->slots[slot].index];
    if (!t.paused) continue;
    t.paused = false;
    t.start += impl_->world.now() - impl_->slots[slot].pausedAt;
  }
}

void TweenSystem::Stop(const Object& object) { impl_->KillAllOf(object.id(), true, false); }

void TweenSystem::Stop(const Object& object, TweenKind kind) {
  auto it = impl_->byObject.find(object.id());
  if (it == impl_->byObject.end()) return;
  std::vector<uint32_t>& list = it->second;
  for (size_t i = list.size(); i-- > 0;) {
    const uint32_t slot = list[i];
    if (ReplacementKind(impl_->tweens[impl_->slots[slot].index].kind) == ReplacementKind(kind)) impl_->Kill(slot, true);
  }
}

bool TweenSystem::IsTweening(const Object& object) const {
  auto it = impl_->byObject.find(object.id());
  return it != impl_->byObject.end() && !it->second.empty();
}

size_t TweenSystem::activeCount() const { return impl_->liveCount; }

size_t TweenSystem::endingCount() const {
  size_t count = 0;
  for (const Tween& t : impl_->tweens)
    count += (t.state == State::Waiting || t.state == State::Running) && !t.paused && t.loop == LoopMode::None;
  return count;
}

void TweenSystem::Advance() {
  Impl& impl = *impl_;
  const double now = impl.world.gameTime();
  const double eventTime = impl.world.now();
  if (impl.shakeCount) impl.RemoveShakeOffsets();
  const size_t count = impl.tweens.size();
  for (size_t i = 0; i < count; ++i) impl.AdvanceOne(i, now);
  impl.FireCompletions(now);
  SetEventTime(impl.world, eventTime);
  if (impl.shakeCount) impl.ApplyShakeOffsets();
  impl.RemoveDead();
}

void TweenSystem::ForgetObject(ObjectId object) { impl_->KillAllOf(object, false, true); }

void TweenSystem::Clear() {
  for (Tween& t : impl_->tweens)
    if (t.state != State::Dead) impl_->Kill(t.slot, false);
  impl_->completions.clear();
  impl_->byObject.clear();
}

}  // namespace hangar
