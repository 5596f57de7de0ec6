#pragma once
// `hangar soak`: every scene under seeded random input (RandomChild), then
// handed to the built-in player, which must still lead out of it the way the
// play goes on. Each scene gets its own temporary profile with the levels
// before its own open, as a child who got there has them.
//
// A scene is entered as a child enters it: from the splash, led there by the
// built-in player (so the advertising service that the splash starts is there,
// and the finale gets its airplane from the paint station); the splash itself
// and the intro, which the player does not choose, are started directly. When the
// random input leaves the scene (a next button, the back key, a level button,
// the exit dialog's yes), the game is started again on the same profile and
// the scene entered anew. The child's pace and the faster one take turns. Before
// the hand-over the fingers are lifted and the game runs on for a moment, so
// that the child's last tap has taken effect (and the scene is entered anew
// when it left).
//
// Problems: a content fault, a level lock written lower than it was, and a
// scene the built-in player cannot finish after the random phase (it gives
// up, or the scene still runs after `handOverSeconds`). A crash or a
// sanitizer report ends the process itself.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/random_child.h"

namespace hangar::app {

struct SoakOptions {
  std::filesystem::path contentDir;
  std::vector<int> scenes;          // empty: every build index of the content
  double seconds = 3600;            // random input per scene, in game time
  double paceTurn = 120;            // the child's pace and the faster one swap this often
  uint32_t seed = 1;
  int fps = 60;
  double handOverSeconds = 600;     // game time the built-in player gets to finish the scene
};

struct SceneSoak {
  int buildIndex = 0;
  double seconds = 0;               // game time under random input
  uint64_t frames = 0;
  ChildCounts input;
  int visits = 0;                   // times the scene was entered
  std::string handOver;             // how the built-in player left it
  std::vector<std::string> problems;
};

// Soaks one scene; the content must hold it.
SceneSoak SoakScene(const SoakOptions& options, int buildIndex);

// Soaks every scene asked for and prints one line per scene and a total; 0 when
// no scene had a problem, 1 otherwise, 2 when the content does not load.
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hangar::app
