#pragma once
// A script with the work the stations share, each said once: a loop's turn, a
// tool brought to the place where it waits and offered with its hint arrow,
// the placement loop of parts that come in one by one, a hammer's swing, and
// the chalk-and-cutter pass along numbered lines. A station gives its own
// names and numbers as constant tables of the structs below:
//
//   constexpr PartsLoop kTyres{.prefix = "tyre", .parts = 2, .comesTo = {-3.078f, -2.68f}, .comeIn = 1};
//   void scene5::TyreIn() { BringNextPart(counter, kTyres, "addDrag1", "Step20"); }
//   void scene5::addDrag1() { OfferPart<s5_Drag1>("Arrow1", kTyres, counter); }
//
// All moves here are in world space and linear.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/script.h"

namespace hangar {

// A tool, the place where it waits for the player and the time it takes to get there.
struct ToolRest {
  std::string_view tool{};
  Vec2 rest{};
  double comeIn = 0;
};

// Parts named prefix + 1 .. prefix + parts, each brought in its turn to where
// the player picks it up.
struct PartsLoop {
  std::string_view prefix{};
  int parts = 0;
  Vec2 comesTo{};
  double comeIn = 0;
};

// A hammer's blow: the tool swings to `toZ` and back (each way `each` seconds,
// from the angle it has when the swing is issued) with its sound for `lasts`
// seconds; the blow lands with a burst and a sound, and the swing is paused
// with the tool upright.
struct ToolSwing {
  std::string_view tool{}, sound{};
  float toZ = 0;
  double each = 0, lasts = 0;
  std::string_view blowParticles{}, blowSound{};
};

// Lines numbered 1, 2, ... that a chalk draws and then a cutter cuts: both run
// along the path `paths` + line; the chalk leaves `drawn` + line shown, and
// behind the cutter the piece `pieces` + line falls away, drawn over the sheet.
struct LineWork {
  std::string_view paths{};
  double runFor = 0, runAfter = 0;
  std::string_view drawn{};
  double chalkBackIn = 0;
  std::string_view cutterSound{}, sparks{};   // while the cutter runs
  Vec3 shake{};
  double shakeFor = 0, shakeAfter = 0;
  double cutterBackIn = 0;
  std::string_view pieces{};
  int pieceOrder = 0;
  float pieceFallsTo = 0;
  double pieceFallsIn = 0;
  std::string_view pieceLog{};   // logged with the line's number as its piece falls
};

class WorkshopScript : public Script {
 protected:
  // ---------------------------------------------------------------- loops

  // A loop's turn: counts the next round in `round` and answers true while it
  // is at most `last`. Past `last`, `round` becomes `leaves`, the step
  // `afterLast` follows `wait` seconds later, and it answers false.
  bool CountRound(int32_t& round, int last, int32_t leaves, double wait, std::string afterLast);
  // A part loop's turn: rounds 1 .. `parts`, then 0 and `afterLast` 1 s later.
  bool CountNextPart(int32_t& counter, int parts, std::string afterLast);
  // Shows the hint arrow `arrow` and gives the object `part` its drag tool.
  template <class Tool>
  void OfferTool(std::string_view arrow, std::string_view part) {
    Show(arrow);
    if (Object* o = Find(part)) o->Add<Tool>();
  }
  // Moves the tool to its rest in its own time, then `next`.
  void ToRest(const ToolRest& tool, std::string next);
  // The same in `seconds`.
  void ToRest(const ToolRest& tool, double seconds, std::string next);

  // ---------------------------------------------------------------- placement loop

  // The next part comes in, then `offer`; past the last, `counter` is 0 and
  // `afterLast` follows 1 s later.
  void BringNextPart(int32_t& counter, const PartsLoop& loop, std::string offer, std::string afterLast);
  // Gives the part in play its drag tool, with the hint arrow `arrow`.
  template <class Tool>
  void OfferPart(std::string_view arrow, const PartsLoop& loop, int32_t counter) {
    OfferTool<Tool>(arrow, Numbered(loop.prefix, counter));
  }

  // ---------------------------------------------------------------- tool swing

  // Plays the swing's sound, resumes the tool's paused tweens and swings from
  // the angle the tool has now (a swing paused by StopSwing gives way at
  // once); `stop` follows when the swing has lasted.
  void StartSwing(const ToolSwing& swing, std::string stop);
  // The blow lands: burst and sound, the swing's sound stops, the tool's
  // tweens are paused and it stands upright again.
  void StopSwing(const ToolSwing& swing);

  // ---------------------------------------------------------------- line pass

  // Counts the next line in `line` and brings the tool to its rest, then
  // `next`; past `last`, `line` becomes `leaves` and `out` follows 0.5 s later.
  bool CountLine(int32_t& line, int last, int32_t leaves, const ToolRest& tool, std::string next, std::string out);
  // The chalk draws the line, then `next`.
  void DrawLine(const ToolRest& chalk, const LineWork& work, int32_t line, std::string next);
  // The drawn line shows and the chalk goes back to its rest, then `next`.
  void LineDrawn(const ToolRest& chalk, const LineWork& work, int32_t line, std::string next);
  // The cutter runs along the line with its sound, sparks and shake, then `next`.
  void CutLine(const ToolRest& cutter, const LineWork& work, int32_t line, std::string next);
  // The cutter falls silent and goes back to its rest, then `next`.
  void CutterBack(const ToolRest& cutter, const LineWork& work, std::string next);
  // The line's piece leaves the sheet (it goes under this script's object)
  // and falls, drawn over the sheet, then `next`.
  void PieceFalls(const LineWork& work, int32_t line, std::string next);

 private:
  void RunAlong(const ToolRest& tool, const LineWork& work, int32_t line, std::string next);
};

}  // namespace hangar
