#include "autoplay/player.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "kit/draggable.h"
#include "shell/level_table.h"

namespace hangar::app::autoplay {
namespace {

constexpr int kFinger = 0;

constexpr double kLookFirst = 0.5;       // a new scene is watched this long before the first touch
constexpr double kStillFor = 0.25;       // a thing is touched once it has stood still this long
constexpr float kStillWithin = 0.01f;
constexpr double kRest = 0.5;            // pause after each gesture
constexpr double kWaitForDropHint = 1.0; // a press that shows no drop hint by then is let go
constexpr double kMinHold = 0.1;         // at the place: hold a few frames before letting go
constexpr double kMaxHold = 15.0;        // some tools work while held; give up after this
constexpr float kStep = 0.2f;            // how far the finger moves in one frame while carrying
constexpr double kButtonTurn = 3.0;      // the same other button is tapped again only after this
constexpr double kDraggableTurn = 5.0;   // a thing tried without a hint is tried again after this
constexpr double kNoProgressLimit = 60.0;
constexpr double kBlankScreen = 0.05;    // a scene without a camera for this long has no content
constexpr float kAboveTheArrow = 0.5f;   // what stands higher than this over a tool arrow's tip is not under it
// Meant to outweigh the distances within a view, so that it acts as a second rank and not as a
// small handicap.
constexpr float kAbovePenalty = 100.0f;
constexpr const char* kAnything = "a hint arrow, a button that reacts or something to drag";

// Buttons that lead out of the play: back home, the store page, the privacy panel, quitting in the exit
// dialog, the parents' corner. The panel's close button and the dialog's "no" lead back into it, and are
// tapped like any other.
constexpr std::array<std::string_view, 6> kLeavesThePlay = {"home", "rate", "rateUs", "PrivacyPolicies", "yes",
                                                            "parents"};
constexpr std::string_view kHome = "home";
// Buttons that move the game on.
constexpr std::array<std::string_view, 2> kMovesOn = {"play", "next"};

template <size_t N>
bool NamedIn(const World& world, ObjectId id, const std::array<std::string_view, N>& names) {
  // The id may belong to an object that has gone; it then matches no name.
  const Object* object = world.Get(id);
  if (!object) return false;
  for (std::string_view name : names)
    if (object->name() == name) return true;
  return false;
}

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", t);
  return text;
}

// The object's name in quotes, for what the player waits for.
std::string Quoted(const World& world, ObjectId id) {
  const Object* object = world.Get(id);
  return object ? "\"" + object->name() + "\"" : "a thing that has gone";
}

template <class Number>
void AppendNumber(std::string& text, Number n) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// A coarse picture of a point, so that the bobbing of an arrow does not count as news.
void AppendCoarse(std::string& text, Vec2 p) {
  AppendNumber(text, std::lround(p.x * 2));
  text += ',';
  AppendNumber(text, std::lround(p.y * 2));
}

}  // namespace

void Player::BeforeFrame(World& world) {
  if (result_) return;
  NoticeScene(world);
  // The order counts: the stillness, the progress text and the choices below all read the sight
  // taken here, and what was remembered of an old scene is cleared just before.
  Look(world);
  TrackStillness(world);
  WatchProgress(world);
  CheckEnd(world);
  if (result_) return;
  Gesture(world);
}

// ---------------------------------------------------------------- watching

void Player::NoticeScene(World& world) {
  const Object* camera = world.MainCamera();
  const ObjectId cameraId = camera ? camera->id() : 0;
  if (world.sceneIndex() == sceneIndex_ && cameraId == sceneCamera_) return;
  if (FingerDown()) world.input().Release(kFinger);
  phase_ = Phase::Idle;
  if (sceneIsLevelSelect_ && levelInPlay_) leftLevelSelect_ = true;
  sceneIndex_ = world.sceneIndex();
  sceneCamera_ = cameraId;
  sceneSince_ = world.gameTime();
  lastProgress_ = sceneSince_;
  seen_.clear();
  lastViewSeen_ = false;
  stillness_.clear();
  touchedAt_.clear();
  waitingFor_ = kAnything;
  sceneIsLevelSelect_ = world.Find("lock1") != nullptr;
  if (sceneIsLevelSelect_ && levelInPlay_ && leftLevelSelect_) {
    finishedLevels_.insert(levelInPlay_);
    levelInPlay_ = 0;
    leftLevelSelect_ = false;
  }
}

void Player::Look(World& world) {
  eyes_.Look(world);
  eyes_.ToolArrows(world, sight_.toolArrows);
  sight_.drop = eyes_.DropArrow(world);
  sight_.buttons.clear();
  sight_.home.reset();
  eyes_.TouchablesOf(world, touchables_);
  for (const Touchable& button : touchables_.buttons) {
    if (!NamedIn(world, button.id, kLeavesThePlay)) {
      sight_.buttons.push_back(button);
    } else if (world.sceneIndex() == kFinale && world.Get(button.id)->name() == kHome) {
      sight_.home = button;
    }
  }
  sight_.draggables = touchables_.draggables;
}

void Player::TrackStillness(World& world) {
  const double now = world.gameTime();
  nextStillness_.clear();
  const auto track = [&](const Touchable& thing) {
    const Vec2 at = Flat(world.Get(thing.id)->WorldPosition());
    const Stillness* old = FindStillness(thing.id);
    const bool still = old && Distance(old->at, at) <= kStillWithin;
    nextStillness_.push_back({thing.id, at, still ? old->since : now});
  };
  for (const auto* list : {&sight_.buttons, &sight_.draggables})
    for (const Touchable& thing : *list) track(thing);
  if (sight_.home) track(*sight_.home);
  // A thing listed twice (a button that can be dragged) got the same entry twice.
  const auto byId = [](const Stillness& a, const Stillness& b) { return a.id < b.id; };
  std::sort(nextStillness_.begin(), nextStillness_.end(), byId);
  nextStillness_.erase(std::unique(nextStillness_.begin(), nextStillness_.end(),
                                   [](const Stillness& a, const Stillness& b) { return a.id == b.id; }),
                       nextStillness_.end());
  std::swap(stillness_, nextStillness_);
}

const Player::Stillness* Player::FindStillness(ObjectId id) const {
  auto it = std::lower_bound(stillness_.begin(), stillness_.end(), id,
                             [](const Stillness& s, ObjectId wanted) { return s.id < wanted; });
  return it != stillness_.end() && it->id == id ? &*it : nullptr;
}

bool Player::Still(ObjectId id, double now) const {
  const Stillness* s = FindStillness(id);
  return s && now - s->since >= kStillFor;
}

void Player::WatchProgress(World& world) {
  view_.clear();
  for (const Object* arrow : sight_.toolArrows) {
    view_ += arrow->name();
    view_ += '@';
    AppendCoarse(view_, Flat(arrow->WorldPosition()));
    view_ += ';';
  }
  if (sight_.drop) {
    view_ += "drop@";
    AppendCoarse(view_, sight_.drop->place);
    view_ += ';';
  }
  for (const auto& [list, tag] : {std::pair{&sight_.buttons, 'b'}, std::pair{&sight_.draggables, 'd'}})
    for (const Touchable& thing : *list) {
      view_ += tag;
      AppendNumber(view_, thing.id);
      view_ += ';';
    }
  if (sight_.home) view_ += "home;";
  if (lastViewSeen_ && view_ == lastView_) return;   // seen last frame
  if (seen_.insert(view_).second) lastProgress_ = world.gameTime();
  std::swap(lastView_, view_);
  lastViewSeen_ = true;
}

void Player::CheckEnd(World& world) {
  const double now = world.gameTime();
  const auto index = [&world] { return std::to_string(world.sceneIndex()); };
  if (wentHome_ && world.sceneIndex() == kSplash) {
    if (levelInPlay_) finishedLevels_.insert(levelInPlay_);
    Finish(world, 0, "reached the finale and went home to the splash");
  } else if (!world.MainCamera() && (levelInPlay_ || now - sceneSince_ >= kBlankScreen)) {
    // A level's missing scene shows for one frame only: the game goes on to the level select.
    if (levelInPlay_) {
      Finish(world, 0, "level " + std::to_string(levelInPlay_) + " goes on to build index " + index() +
                           ", which has no scene content yet");
    } else {
      Finish(world, 1, "build index " + index() + " shows nothing");
    }
  } else if (now - lastProgress_ >= kNoProgressLimit) {
    Finish(world, 1, "stuck in build index " + index() + ": nothing new on the screen for " +
                         std::to_string(static_cast<int>(kNoProgressLimit)) + " s, waiting for " + waitingFor_);
  }
}

void Player::Finish(World& world, int exitCode, const std::string& what) {
  // BeforeFrame does nothing after this, so a finger still down has to be lifted now.
  if (FingerDown()) world.input().Release(kFinger);
  std::string line;
  if (!finishedLevels_.empty()) {
    line += finishedLevels_.size() == 1 ? "finished level " : "finished levels ";
    bool first = true;
    for (int level : finishedLevels_) {
      line += (first ? "" : ", ") + std::to_string(level);
      first = false;
    }
    line += "; ";
  }
  line += what + "; game time " + Seconds(world.gameTime()) + " s";
  // Setting the result is what stops the player. The line reads like "finished levels 1, 2; "
  // followed by the outcome and the game time.
  result_ = Result{exitCode, line};
}

// ---------------------------------------------------------------- choosing

void Player::Choose(World& world) {
  if (world.gameTime() - sceneSince_ < kLookFirst) return;
  // In order of priority. A chooser returns true when it has acted and also when it wants to wait,
  // so that no lesser choice disturbs a thing that is about to settle.
  if (PlayFinale(world) || PlayLevelSelect(world) || FollowToolArrow(world) || TapButtonThatMovesOn(world)) return;
  if (!TryDraggable(world) && sight_.draggables.empty()) waitingFor_ = kAnything;
}

bool Player::PlayFinale(World& world) {
  // From here on each path returns true: in the finale nothing but the home button is touched.
  if (world.sceneIndex() != kFinale) return false;
  if (wentHome_) {
    waitingFor_ = "the splash after the tap on home";
  } else if (!sight_.home || !Still(sight_.home->id, world.gameTime())) {
    waitingFor_ = "the finale's home button to react";
  } else {
    Tap(world, *sight_.home);
    // Keeps home from being tapped twice, and lets CheckEnd take the splash as success.
    wentHome_ = true;
  }
  return true;
}

bool Player::PlayLevelSelect(World& world) {
  if (!sceneIsLevelSelect_) return false;
  const double now = world.gameTime();
  for (int level = kLevelCount; level >= 1; --level) {
    const Object* button = world.Find("lock" + std::to_string(level));
    const Object* padlock = world.Find("jindra" + std::to_string(level));
    if (!button || (padlock && Shows(world, *padlock, 0))) continue;
    const std::string name = "level " + std::to_string(level) + "'s button";
    for (const Touchable& open : sight_.buttons) {
      if (open.id != button->id()) continue;
      if (!Still(open.id, now)) {
        waitingFor_ = name + " to stand still";
        return true;
      }
      if (finishedLevels_.count(level)) {
        Finish(world, 1, "level " + std::to_string(level) + " is finished, but the level after it did not open");
        return true;
      }
      levelInPlay_ = level;
      leftLevelSelect_ = false;
      Tap(world, open);
      return true;
    }
    waitingFor_ = name + " to react";   // the highest open level does not react yet
    return true;
  }
  waitingFor_ = "an open level";
  return true;
}

bool Player::FollowToolArrow(World& world) {
  if (sight_.toolArrows.empty()) return false;
  const double now = world.gameTime();
  // What lies at or below the arrow, the nearest first; above it only when nothing is below.
  const Touchable* best = nullptr;
  bool bestIsDraggable = false;
  float bestScore = std::numeric_limits<float>::max();
  for (const Object* arrow : sight_.toolArrows) {
    const Vec2 tip = Flat(arrow->WorldPosition());
    for (const auto* list : {&sight_.draggables, &sight_.buttons}) {
      for (const Touchable& thing : *list) {
        // With the tip at height 1.0, a thing at 1.4 gets no penalty. One straight above at 1.6
        // scores 0.6 + 100 = 100.6 and loses to a thing 5 units below the tip, which scores 5.
        const float above = thing.at.y - tip.y > kAboveTheArrow ? kAbovePenalty : 0.0f;
        const float score = Distance(thing.at, tip) + above;
        // On an equal score the first one found stays, so for the same arrow a draggable thing
        // wins over a button.
        if (score < bestScore) {
          bestScore = score;
          best = &thing;
          bestIsDraggable = list == &sight_.draggables;
        }
      }
    }
  }
  if (!best) return false;
  // Waits for the best match instead of turning to the next best, which the arrow does not mean.
  if (!Still(best->id, now)) {
    waitingFor_ = Quoted(world, best->id) + " near the hint arrow to stand still";
    return true;
  }
  if (bestIsDraggable) {
    StartDrag(world, *best);
  } else {
    Tap(world, *best);
  }
  return true;
}

// Taps a button that moves the game on as soon as it stands still; failing that, the other buttons
// take turns, the one left alone longest going first.
bool Player::TapButtonThatMovesOn(World& world) {
  const double now = world.gameTime();
  const Touchable* pick = nullptr;
  double pickTouched = std::numeric_limits<double>::max();
  for (const Touchable& button : sight_.buttons) {
    if (!Still(button.id, now)) continue;
    if (NamedIn(world, button.id, kMovesOn)) {
      Tap(world, button);
      return true;
    }
    auto touched = touchedAt_.find(button.id);
    // A button never touched counts as touched endlessly long ago, so it comes before any that
    // was.
    const double at = touched == touchedAt_.end() ? -std::numeric_limits<double>::max() : touched->second;
    // With one button touched at 10 s and another at 12 s, at 14 s only the first may be tapped
    // again; at 16 s both may, and the first is still picked.
    if (now - at >= kButtonTurn && at < pickTouched) {
      pick = &button;
      pickTouched = at;
    }
  }
  if (!pick) return false;
  Tap(world, *pick);
  return true;
}

// The last resort, with no hint to follow: takes the first still thing that has not been tried
// within the last kDraggableTurn seconds.
bool Player::TryDraggable(World& world) {
  const double now = world.gameTime();
  for (const Touchable& thing : sight_.draggables) {
    auto touched = touchedAt_.find(thing.id);
    if (!Still(thing.id, now) || (touched != touchedAt_.end() && now - touched->second < kDraggableTurn)) continue;
    StartDrag(world, thing);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- the finger

bool Player::FingerDown() const {
  // A new phase in which the finger is held must be added here, or a change of scene, LetGo and
  // Finish would leave it pressed.
  return phase_ == Phase::Tapping || phase_ == Phase::Pressing || phase_ == Phase::Carrying ||
         phase_ == Phase::Holding;
}

// Leaves the phase to the caller, which sets it right after. The finger's place is kept in world
// units, the measure in which the carrying steps are reckoned.
void Player::Press(World& world, Vec2 at) {
  finger_ = at;
  world.input().Press(kFinger, world.WorldToScreen({at.x, at.y, 0}), at);
  phaseSince_ = world.gameTime();
}

void Player::MoveFinger(World& world, Vec2 at) {
  finger_ = at;
  world.input().Move(kFinger, world.WorldToScreen({at.x, at.y, 0}), at);
}

void Player::LetGo(World& world, double restSeconds) {
  // The release comes before the new phase, which would make FingerDown say no.
  if (FingerDown()) world.input().Release(kFinger);
  phase_ = Phase::Resting;
  restUntil_ = world.gameTime() + restSeconds;
}

void Player::Tap(World& world, const Touchable& target) {
  touchedAt_[target.id] = world.gameTime();
  waitingFor_ = "something new after a tap on " + Quoted(world, target.id);
  Press(world, target.at);
  phase_ = Phase::Tapping;
}

void Player::StartDrag(World& world, const Touchable& target) {
  touchedAt_[target.id] = world.gameTime();
  dragged_ = target.id;
  waitingFor_ = "a drop hint while holding " + Quoted(world, target.id);
  grab_ = WorkingEnd(*world.Get(target.id)) - target.at;
  goal_.reset();
  Press(world, target.at);
  phase_ = Phase::Pressing;
}

bool Player::StillDraggable(const World& world) const {
  const Object* object = world.Get(dragged_);
  // The game may destroy the thing or take away its Draggable while it is held; either ends the
  // drag.
  return object && !object->destroyPending() && object->Get<Draggable>();
}

// Takes at most one step a frame. A tap pressed in one frame is therefore released in the next, so
// the game gets to see it held.
void Player::Gesture(World& world) {
  const double now = world.gameTime();
  switch (phase_) {
    case Phase::Idle:
      Choose(world);
      break;
    case Phase::Tapping:
      LetGo(world, kRest);
      break;
    case Phase::Pressing:
      if (!StillDraggable(world)) {
        LetGo(world, kRest);
      } else if (sight_.drop) {
        // The hint has just been put up, so it stands where it marks, before its bobbing starts:
        // the finger goes where it carries the working end onto that place.
        goal_ = sight_.drop->place - grab_;
        phase_ = Phase::Carrying;
        waitingFor_ = Quoted(world, dragged_) + " to land where the drop hint points";
      } else if (now - phaseSince_ > kWaitForDropHint) {
        // The thing was not ready to be used; touchedAt_ keeps TryDraggable from taking it up
        // again at once.
        LetGo(world, kRest);
      }
      break;
    case Phase::Carrying: {
      if (!StillDraggable(world) || !sight_.drop) {
        LetGo(world, kRest);
        break;
      }
      const Vec2 way = *goal_ - finger_;
      const float left = Distance(*goal_, finger_);
      // The last step lands exactly on the goal instead of passing it, and a distance of zero
      // never reaches the division below.
      if (left <= kStep) {
        MoveFinger(world, *goal_);
        phase_ = Phase::Holding;
        phaseSince_ = now;
      } else {
        // Shortens the way to kStep: with 1.0 left the finger covers a fifth of it, and it arrives
        // in the fifth frame.
        MoveFinger(world, finger_ + way * (kStep / left));
      }
      break;
    }
    case Phase::Holding:
      // After the shortest hold the finger stays down as long as the thing can be dragged and the
      // hint remains, for tools that need time to work. Either of them going, or kMaxHold running
      // out, lets go.
      if (now - phaseSince_ >= kMinHold && (!StillDraggable(world) || !sight_.drop || now - phaseSince_ > kMaxHold))
        LetGo(world, kRest);
      break;
    case Phase::Resting:
      // The next choice falls in the following frame, from a fresh look at the scene.
      if (now >= restUntil_) phase_ = Phase::Idle;
      break;
  }
}

}  // namespace hangar::app::autoplay
