#pragma once
// Base of the game's scripts: short helpers so that a step reads like its
// table line. Objects are addressed by exact name; a missing name is a
// content fault, reported once per call in one log line, and the helper does
// nothing else.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace hangar {

// Builds "balti" + 3 -> "balti3".
std::string Numbered(std::string_view prefix, int number);

class Script : public Component {
 protected:
  // Finds an object by name; logs a content fault naming this script when it is missing.
  Object* Find(std::string_view name) const;
  // Like Find, without the fault (for names that may legitimately be absent).
  Object* FindQuiet(std::string_view name) const;

  // Sprite colour: Show = white with the alpha, Hide = white alpha 0.
  void Show(std::string_view name, float alpha = 1);
  void Hide(std::string_view name);
  static void ShowObject(Object& object, float alpha = 1);
  float Alpha(std::string_view name) const;
  // Sprite tint and drawing order (higher is drawn on top).
  void SetColour(Object& object, Color colour);
  void SetSortingOrder(Object& object, int order);
  void SetActive(std::string_view name, bool active);

  void PlaySound(std::string_view name);
  void StopSound(std::string_view name);
  void PlayParticles(std::string_view name);
  void StopParticles(std::string_view name);
  void PlayAnimation(std::string_view name);
  void StopAnimation(std::string_view name);

  // Tweens issued by this script; Then(step) continues on this script.
  TweenBuilder Move(std::string_view name, Axes target, double seconds = 0);
  TweenBuilder Move(Object* object, Axes target, double seconds = 0);
  TweenBuilder MovePath(std::string_view name, std::string_view pathName, double seconds);
  TweenBuilder Scale(std::string_view name, Axes target, double seconds = 0);
  TweenBuilder Scale(Object* object, Axes target, double seconds = 0);
  TweenBuilder Rotate(std::string_view name, Axes target, double seconds = 0);
  TweenBuilder Rotate(Object* object, Axes target, double seconds = 0);
  TweenBuilder Shake(std::string_view name, Vec3 amount, double seconds);
  TweenBuilder Fill(std::string_view name, float target, double seconds);
  // All tweens of one object: paused ones keep their progress until resumed.
  void PauseTweens(Object& object);
  void ResumeTweens(Object& object);

  // Delayed call of a step of this script, and timed routines (continuations).
  void After(double seconds, std::string step, std::optional<int32_t> argument = std::nullopt);
  void Wait(double seconds, std::function<void()> then);
  void WaitReal(double seconds, std::function<void()> then);

  // Calls a step of the script component on the object with that name.
  void CallOn(std::string_view objectName, std::string_view step);

  void Log(std::string_view line) const;
  void LoadScene(int buildIndex) const;
  void KeepLandscape() const;

  // Preference store: a missing key (or no store) reads 0.
  int32_t Pref(std::string_view key) const;
  void SetPref(std::string_view key, int32_t value) const;
};

}  // namespace hangar
