/*
 * Gives scripts short helpers that look up a scene object, then act on its sprite, sound,
 * particles, animation or tweens, or pass the request on to the World. Lookups that must succeed
 * go through Find, which reports a missing name and returns null, so the helpers only test the
 * pointer. Tween helpers pass `this` as issuer, which is what lets Then(step) continue on the same
 * script. When the object is missing they return an empty TweenBuilder, whose chained calls do
 * nothing.
 */
#include "platform/script.h"

#include "platform/prefs.h"

namespace hangar {

std::string Numbered(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

Object* Script::Find(std::string_view name) const {
  Object* o = world().Find(name);
  if (!o) world().ContentFault(std::string(info().name) + ": no object \"" + std::string(name) + "\" in the scene");
  return o;
}

Object* Script::FindQuiet(std::string_view name) const { return world().Find(name); }

// Replaces the whole colour, so a tint set by SetColour is lost. An object without a sprite is
// skipped silently; Show tests for that first in order to report it.
void Script::ShowObject(Object& object, float alpha) {
  if (Sprite* s = object.sprite()) s->color = Color::White(alpha);
}

void Script::Show(std::string_view name, float alpha) {
  if (Object* o = Find(name)) {
    if (!o->sprite()) {
      world().ContentFault(std::string(info().name) + ": object \"" + o->name() + "\" has no sprite to show or hide");
      return;
    }
    ShowObject(*o, alpha);
  }
}

// Only the sprite's colour changes: the object stays active, and its tweens keep running.
void Script::Hide(std::string_view name) { Show(name, 0); }

// 0 can mean hidden, missing or without a sprite; of these only the missing object is reported.
float Script::Alpha(std::string_view name) const {
  Object* o = Find(name);
  return o && o->sprite() ? o->sprite()->color.a : 0;
}

namespace {
Sprite* SpriteOf(const Script& script, World& world, Object& object) {
  Sprite* sprite = object.sprite();
  if (!sprite) world.ContentFault(std::string(script.info().name) + ": object \"" + object.name() + "\" has no sprite");
  return sprite;
}
}  // namespace

// The alpha is overwritten along with the tint, so a hidden sprite reappears if `colour` has a
// non-zero alpha.
void Script::SetColour(Object& object, Color colour) {
  if (Sprite* sprite = SpriteOf(*this, world(), object)) sprite->color = colour;
}

void Script::SetSortingOrder(Object& object, int order) {
  if (Sprite* sprite = SpriteOf(*this, world(), object)) sprite->sortingOrder = order;
}

void Script::SetActive(std::string_view name, bool active) {
  if (Object* o = Find(name)) o->SetActive(active);
}

namespace {
// Part is named by the caller because it can't be deduced; `what` completes the fault message.
template <class Part, class Getter, class Action>
void WithPart(const Script& script, World& world, Object* o, const char* what, Getter get, Action act) {
  // Find has already reported the missing object, so a second fault would be noise.
  if (!o) return;
  Part* part = get(*o);
  if (!part) {
    world.ContentFault(std::string(script.info().name) + ": object \"" + o->name() + "\" has no " + what);
    return;
  }
  act(*part);
}
}  // namespace

void Script::PlaySound(std::string_view name) {
  WithPart<AudioSource>(*this, world(), Find(name), "audio source", [](Object& o) { return o.audio(); },
                        [](AudioSource& a) { a.Play(); });
}

void Script::StopSound(std::string_view name) {
  WithPart<AudioSource>(*this, world(), Find(name), "audio source", [](Object& o) { return o.audio(); },
                        [](AudioSource& a) { a.Stop(); });
}

void Script::PlayParticles(std::string_view name) {
  WithPart<ParticleEffect>(*this, world(), Find(name), "particle effect", [](Object& o) { return o.particles(); },
                           [](ParticleEffect& p) { p.Play(); });
}

void Script::StopParticles(std::string_view name) {
  WithPart<ParticleEffect>(*this, world(), Find(name), "particle effect", [](Object& o) { return o.particles(); },
                           [](ParticleEffect& p) { p.Stop(); });
}

void Script::PlayAnimation(std::string_view name) {
  WithPart<SpriteAnimation>(*this, world(), Find(name), "sprite animation", [](Object& o) { return o.animation(); },
                            [](SpriteAnimation& a) { a.Play(); });
}

void Script::StopAnimation(std::string_view name) {
  WithPart<SpriteAnimation>(*this, world(), Find(name), "sprite animation", [](Object& o) { return o.animation(); },
                            [](SpriteAnimation& a) { a.Stop(); });
}

TweenBuilder Script::Move(std::string_view name, Axes target, double seconds) { return Move(Find(name), target, seconds); }

// With 0 seconds the object doesn't jump here: the tween reaches its target in the tween system's
// next Advance. Axes without a value keep their current position.
TweenBuilder Script::Move(Object* object, Axes target, double seconds) {
  return object ? world().tweens().Move(*object, target, seconds, this) : TweenBuilder{};
}

TweenBuilder Script::MovePath(std::string_view name, std::string_view pathName, double seconds) {
  Object* object = Find(name);
  Object* path = Find(pathName);
  // Tested only after both lookups, so that two wrong names give two faults in one call.
  if (!object || !path) return {};
  if (!path->path()) {
    world().ContentFault(std::string(info().name) + ": object \"" + path->name() + "\" has no path");
    return {};
  }
  // The tween system copies the points, so later changes to the path object don't affect this
  // tween.
  return world().tweens().MovePath(*object, path->path()->points, seconds, this);
}

TweenBuilder Script::Scale(std::string_view name, Axes target, double seconds) { return Scale(Find(name), target, seconds); }

TweenBuilder Script::Scale(Object* object, Axes target, double seconds) {
  return object ? world().tweens().Scale(*object, target, seconds, this) : TweenBuilder{};
}

TweenBuilder Script::Rotate(std::string_view name, Axes target, double seconds) {
  return Rotate(Find(name), target, seconds);
}

// Angles are blended as plain numbers: from 350 to 10, halfway is 180, not 0.
TweenBuilder Script::Rotate(Object* object, Axes target, double seconds) {
  return object ? world().tweens().Rotate(*object, target, seconds, this) : TweenBuilder{};
}

TweenBuilder Script::Shake(std::string_view name, Vec3 amount, double seconds) {
  Object* object = Find(name);
  return object ? world().tweens().Shake(*object, amount, seconds, this) : TweenBuilder{};
}

TweenBuilder Script::Fill(std::string_view name, float target, double seconds) {
  Object* object = Find(name);
  // A missing sprite needs no test here, since TweenSystem::Fill reports it and returns an empty
  // builder.
  return object ? world().tweens().Fill(*object, target, seconds, this) : TweenBuilder{};
}

// Affects only tweens that exist now; one added later runs even while these are paused.
void Script::PauseTweens(Object& object) { world().tweens().Pause(object); }
// Start times move on by the paused span: paused at 2 and resumed at 5, a tween starts 3 seconds
// later.
void Script::ResumeTweens(Object& object) { world().tweens().Resume(object); }

void Script::After(double seconds, std::string step, std::optional<int32_t> argument) {
  world().After(seconds, *this, std::move(step), argument);
}

void Script::Wait(double seconds, std::function<void()> then) { world().Wait(seconds, *this, std::move(then)); }

void Script::WaitReal(double seconds, std::function<void()> then) {
  world().Wait(seconds, *this, std::move(then), Clock::Real);
}

void Script::CallOn(std::string_view objectName, std::string_view step) {
  if (Object* target = Find(objectName)) world().Send(*target, step);
}

void Script::Log(std::string_view line) const { world().Log(line); }
void Script::LoadScene(int buildIndex) const { world().LoadScene(buildIndex); }
void Script::KeepLandscape() const { world().SetOrientation(Orientation::LandscapeLeft); }

// A stored 0 can't be told from a missing key.
int32_t Script::Pref(std::string_view key) const {
  PrefStore* prefs = world().prefs();
  return prefs ? prefs->GetInt(key) : 0;
}

// Without a store the value is dropped silently, and Pref goes on reading 0.
void Script::SetPref(std::string_view key, int32_t value) const {
  if (PrefStore* prefs = world().prefs()) prefs->SetInt(key, value);
}

}  // namespace hangar
