#pragma once
// Pointers: the mouse (id 0) and any number of touches (ids from 1). Front ends
// and the headless runner queue raw events between frames; the frame applies
// them in order at its pointer phase.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace hangar {

using ObjectId = uint64_t;

struct Pointer {
  int id = 0;
  Vec2 screen;                      // pixels, origin top left
  bool held = false;
  bool began = false;               // went down in this frame
  bool ended = false;               // went up in this frame (held is then false)
  ObjectId pressedObject = 0;       // object whose collider took the press; 0 for none
  // The exact world point the sender meant, where it knows one (tests, input
  // scripts, the built-in player): a screen point in pixels cannot carry a
  // world point such as x -1.5 exactly. The window sends screen points only.
  std::optional<Vec2> world;
  // Where the pointer went down, as `screen` and `world` were then. The press
  // is ray cast, and its grab offset taken, here; moves queued after the press
  // in the same frame have already moved `screen` on (a quick swipe).
  Vec2 pressScreen;
  std::optional<Vec2> pressWorld;
};

class Input {
 public:
  void Press(int pointerId, Vec2 screen, std::optional<Vec2> world = std::nullopt);
  void Move(int pointerId, Vec2 screen, std::optional<Vec2> world = std::nullopt);
  void Release(int pointerId);

  // State of this frame, after its events were applied.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* Find(int pointerId) const;
  Pointer* Find(int pointerId);
  bool anyHeld() const;

  bool cursorVisible = true;

  // Engine side: applies the queued events; returns the pointers that began,
  // in event order. Pointers that ended last frame are forgotten first. A press
  // keeps its own point in `pressScreen` / `pressWorld` while the moves after
  // it move the pointer on. A press of a pointer released earlier in the same
  // batch (a quick second tap within one frame) waits, with every event after
  // it, for the next frame, so the release reaches the object the pointer held.
  std::vector<int> ApplyQueued();

 private:
  struct Queued {
    enum class Kind { Press, Move, Release } kind;
    int id;
    Vec2 screen;
    std::optional<Vec2> world;
  };
  std::vector<Queued> queue_;
  std::vector<Pointer> pointers_;
};

// The window's pixel size and the 16:9 viewport inside it (letterboxed).
struct Screen {
  int width = 1280, height = 720;
  struct Rect { float x, y, w, h; };
  Rect Viewport(float aspect) const;
};

}  // namespace hangar
