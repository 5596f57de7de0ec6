#pragma once
// The built-in player behind `hangar --headless --autoplay`. It plays as a
// child would, with one finger (pointer 0) at world points, guided only by
// what the screen shows:
//
//   - a tool hint arrow ("Arrow1", "Arrow2", "Arrow3", "Arrow6") shows: touch
//     what lies nearest at or below it; a draggable thing is pressed, and once
//     the drop hint arrow appears it is carried in small steps to the place
//     the arrow marks, held there until the arrow goes, and let go; a button
//     is tapped;
//   - the level buttons show: tap the highest-numbered open level (its padlock
//     gone, its button reacting); coming back to them means that level is done;
//   - otherwise tap a button that moves the game on ("play", "next"), then any
//     other reacting button; then try the draggable things one by one.
//
// Buttons that lead out of the play (home, store page, privacy panel, the exit
// dialog's yes) are never touched, but for the finale's home button: once the
// airplane has flown off and the buttons react, home is tapped once. Each new
// scene is looked at for half a second before the first touch, and a thing is
// touched only once it stands still.
//
// It finishes with exit 0 when the splash shows after that tap on home, or
// when the next scene of the level in play has no content yet (the screen
// stays empty); with exit 1 when nothing new has shown for a minute of game
// time, naming the scene and what it waited for. Its summary names the levels
// it finished and the game time.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "autoplay/view.h"

namespace hangar::app::autoplay {

class Player final : public AutoPlayer {
 public:
  void BeforeFrame(World& world) override;
  bool finished() const override { return result_.has_value(); }
  int exitCode() const override { return result_ ? result_->exitCode : 0; }
  std::string summary() const override { return result_ ? result_->summary : ""; }

 private:
  struct Result {
    int exitCode;
    std::string summary;
  };
  enum class Phase { Idle, Tapping, Pressing, Carrying, Holding, Resting };

  // What the screen shows this frame; buttons that lead out of the play are left out.
  struct Sight {
    std::vector<const Object*> toolArrows;
    std::optional<DropHint> drop;
    std::vector<Touchable> buttons, draggables;
    std::optional<Touchable> home;   // the finale's home button, once it reacts
  };

  // Watching the scene.
  void NoticeScene(World& world);
  void Look(World& world);
  void WatchProgress(World& world);
  void TrackStillness(World& world);
  bool Still(ObjectId id, double now) const;
  void CheckEnd(World& world);
  void Finish(World& world, int exitCode, const std::string& what);

  // Choosing what to touch.
  void Choose(World& world);
  bool PlayFinale(World& world);
  bool PlayLevelSelect(World& world);
  bool FollowToolArrow(World& world);
  bool TapButtonThatMovesOn(World& world);
  bool TryDraggable(World& world);

  // The finger.
  void Tap(World& world, const Touchable& target);
  void StartDrag(World& world, const Touchable& target);
  void Gesture(World& world);
  void Press(World& world, Vec2 at);
  void MoveFinger(World& world, Vec2 at);
  void LetGo(World& world, double restSeconds);
  bool StillDraggable(const World& world) const;
  bool FingerDown() const;

  std::optional<Result> result_;
  Eyes eyes_;
  Sight sight_;
  Touchables touchables_;   // what this frame's look found, before the buttons that lead out are set apart

  // The scene on screen: its build index and camera tell one visit from the next.
  int sceneIndex_ = -2;
  ObjectId sceneCamera_ = 0;
  double sceneSince_ = 0;
  bool sceneIsLevelSelect_ = false;

  // Progress: a view of the screen not seen before in this visit. The view
  // of the last frame is kept: an unchanged view is no news.
  std::set<std::string> seen_;
  std::string view_, lastView_;
  bool lastViewSeen_ = false;
  double lastProgress_ = 0;
  std::string waitingFor_;   // what the player waits for, named when it gives up

  // Where candidate objects stood last frame, and since when they stand
  // still, by id; the next frame's list is filled in the other one.
  struct Stillness {
    ObjectId id;
    Vec2 at;
    double since;
  };
  std::vector<Stillness> stillness_, nextStillness_;
  const Stillness* FindStillness(ObjectId id) const;
  std::map<ObjectId, double> touchedAt_;   // last touch of each thing, for turns and pauses

  // Levels.
  int levelInPlay_ = 0;
  bool leftLevelSelect_ = false;
  std::set<int> finishedLevels_;
  bool wentHome_ = false;   // home was tapped in the finale

  // The gesture in hand.
  Phase phase_ = Phase::Idle;
  double phaseSince_ = 0;
  double restUntil_ = 0;
  ObjectId dragged_ = 0;
  Vec2 finger_;
  Vec2 grab_;                  // dragged object's working end minus the finger, at the press
  std::optional<Vec2> goal_;   // where the finger carries it
};

}  // namespace hangar::app::autoplay
