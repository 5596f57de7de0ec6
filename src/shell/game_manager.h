#pragma once
// The run-wide game state every scene shares. The world holds one, created on
// first use; it survives every scene load, ends with the world and is never
// saved: level progress lives in the preference store, not here.
#include <array>
#include <cstdint>

#include "platform/math.h"
#include "platform/world.h"

namespace hangar {

class GameManager {
 public:
  // The world's one instance, created with the start values below on the first call.
  static GameManager& Instance(World& world);

  GameManager() = default;
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  int32_t sceneNumber = 0;   // build index the loading scene goes on to
  int32_t AdCounter = 0;     // passes through the loading scene this run
  bool exit = false;         // the main menu's exit dialog is open
  int32_t Counter1 = 0;      // cutting: hammer passes
  int32_t Counter2 = 0;      // cutting, door and window: chalk and drill passes
  int32_t WelderCount = 0;
  int32_t DrillCount = 0;
  int32_t BarCC = 0;         // engine assembling: parts placed
  int32_t BodyCounter = 0;   // paint: chosen body part
  int32_t ColorCounter = 0;  // paint: chosen colour
  std::array<Color, 10> clr = Transparent();   // paint colours; entries 1..9 are used
  // Level select: bit N is set when level N was open at its last visit; -1 before the first visit of the run.
  int32_t levelsSeenOpen = -1;
  // The parental gate: the real time until which it stays shut after a wrong answer; -1 before its first ask of the run.
  double gateShutUntil = -1;

 private:
  static constexpr std::array<Color, 10> Transparent() {
    std::array<Color, 10> colors{};
    colors.fill(Color{0, 0, 0, 0});
    return colors;
  }
};

}  // namespace hangar
