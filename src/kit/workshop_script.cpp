/*
 * Holds the steps that stations chain together: each method starts moves, sounds or waits and
 * passes on the name of the step to run next. The caller owns the counters, which carry the round
 * from one step to the next, and both the part loop and the line loop count through CountRound.
 * StartSwing and StopSwing belong together, as do CutLine and CutterBack: the second of each pair
 * stops the sound that the first began.
 */
#include "kit/workshop_script.h"

#include <utility>

namespace hangar {

// ---------------------------------------------------------------- loops

bool WorkshopScript::CountRound(int32_t& round, int last, int32_t leaves, double wait, std::string afterLast) {
  // Counts before it tests, so a counter at 0 with `last` 2 gives 1 and 2 with true. The third
  // call reaches 3, sets `leaves` at once and schedules `afterLast`; the counter already holds
  // `leaves` during the wait.
  ++round;
  if (round <= last) return true;
  round = leaves;
  After(wait, std::move(afterLast));
  return false;
}

bool WorkshopScript::CountNextPart(int32_t& counter, int parts, std::string afterLast) {
  return CountRound(counter, parts, 0, 1, std::move(afterLast));
}

void WorkshopScript::ToRest(const ToolRest& tool, std::string next) { ToRest(tool, tool.comeIn, std::move(next)); }

void WorkshopScript::ToRest(const ToolRest& tool, double seconds, std::string next) {
  Move(tool.tool, {.x = tool.rest.x, .y = tool.rest.y}, seconds).Then(std::move(next));
}

// ---------------------------------------------------------------- placement loop

void WorkshopScript::BringNextPart(int32_t& counter, const PartsLoop& loop, std::string offer,
                                   std::string afterLast) {
  if (!CountNextPart(counter, loop.parts, std::move(afterLast))) return;
  // The counter has already moved on here: coming in at 0, it brings the part numbered 1.
  Move(Numbered(loop.prefix, counter), {.x = loop.comesTo.x, .y = loop.comesTo.y}, loop.comeIn).Then(std::move(offer));
}

// ---------------------------------------------------------------- tool swing

// The paused swing of the blow before would move once more before the new
// one takes over, and hand it the angle it reached: it gives way at once, so
// every swing starts from the angle the tool has when it is issued.
void WorkshopScript::StartSwing(const ToolSwing& swing, std::string stop) {
  PlaySound(swing.sound);
  Object* tool = Find(swing.tool);
  if (!tool) return;
  ResumeTweens(*tool);
  world().tweens().Stop(*tool, TweenKind::Rotate);
  Rotate(tool, {.z = swing.toZ}, swing.each).Loop(LoopMode::PingPong);
  // The swing is left running; the step `stop` has to lead to StopSwing for the tool to come to
  // rest.
  After(swing.lasts, std::move(stop));
}

void WorkshopScript::StopSwing(const ToolSwing& swing) {
  PlayParticles(swing.blowParticles);
  PlaySound(swing.blowSound);
  StopSound(swing.sound);
  if (Object* tool = Find(swing.tool)) {
    // Paused before the angle is set, so that the swing does not turn the tool away from upright
    // again. The swing is not removed here; the next StartSwing stops it.
    PauseTweens(*tool);
    tool->SetLocalEuler({0, 0, 0});
  }
}

// ---------------------------------------------------------------- line pass

bool WorkshopScript::CountLine(int32_t& line, int last, int32_t leaves, const ToolRest& tool, std::string next,
                               std::string out) {
  if (!CountRound(line, last, leaves, 0.5, std::move(out))) return false;
  ToRest(tool, std::move(next));
  return true;
}

void WorkshopScript::RunAlong(const ToolRest& tool, const LineWork& work, int32_t line, std::string next) {
  MovePath(tool.tool, Numbered(work.paths, line), work.runFor).Delay(work.runAfter).Then(std::move(next));
}

void WorkshopScript::DrawLine(const ToolRest& chalk, const LineWork& work, int32_t line, std::string next) {
  RunAlong(chalk, work, line, std::move(next));
}

void WorkshopScript::LineDrawn(const ToolRest& chalk, const LineWork& work, int32_t line, std::string next) {
  // `line` must still be the number DrawLine was given, so the count may not move on between the
  // two steps.
  Show(Numbered(work.drawn, line));
  ToRest(chalk, work.chalkBackIn, std::move(next));
}

void WorkshopScript::CutLine(const ToolRest& cutter, const LineWork& work, int32_t line, std::string next) {
  PlaySound(work.cutterSound);
  PlayParticles(work.sparks);
  // The shake and the run are issued together with separate delays, so `shakeAfter` and `runAfter`
  // count from the same moment.
  Shake(cutter.tool, work.shake, work.shakeFor).Delay(work.shakeAfter);
  RunAlong(cutter, work, line, std::move(next));
}

void WorkshopScript::CutterBack(const ToolRest& cutter, const LineWork& work, std::string next) {
  StopSound(work.cutterSound);
  StopParticles(work.sparks);
  ToRest(cutter, work.cutterBackIn, std::move(next));
}

void WorkshopScript::PieceFalls(const LineWork& work, int32_t line, std::string next) {
  Log(std::string(work.pieceLog) + std::to_string(line));
  Object* piece = Find(Numbered(work.pieces, line));
  // Without the piece there is no move to follow, so `next` is not called.
  if (!piece) return;
  SetSortingOrder(*piece, work.pieceOrder);
  piece->SetParent(&object());
  Move(piece, {.y = work.pieceFallsTo}, work.pieceFallsIn).Then(std::move(next));
}

}  // namespace hangar
