#pragma once
// The player's pointers from SDL's events: the left mouse button is pointer 0,
// and each finger gets the smallest free number from 1 while it touches. The
// mouse events that SDL makes up from touches are dropped, so a touch counts once.
//
// Positions are the renderer's logical coordinates (the world's screen). SDL
// converts mouse events itself; finger positions it clamps into the letterboxed
// area, which would let a touch in a band hit the edge of the game. So the
// mapper watches the events as they are queued, before the renderer does, keeps
// each finger's own window position, and converts that through the letterbox.
#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "frontend/pointer_router.h"
#include "platform/math.h"

namespace hangar::app {

class PointerMapper {
 public:
  // From a finger's position in the window (0..1 each way) to logical coordinates.
  using FingerToLogical = std::function<Vec2(float x, float y)>;

  // Starts watching the event queue; call before the renderer is created.
  explicit PointerMapper(FingerToLogical fingerToLogical);
  PointerMapper(const PointerMapper&) = delete;
  PointerMapper& operator=(const PointerMapper&) = delete;
  ~PointerMapper();

  std::optional<PointerAction> Map(const SDL_Event& event);

 private:
  struct QueuedFinger {
    Uint32 type;
    SDL_TouchID touch;
    SDL_FingerID finger;
    float x, y;
  };
  static int Watch(void* self, SDL_Event* event);
  Vec2 WindowPosition(const SDL_TouchFingerEvent& event);
  int FreeFingerPointer() const;

  FingerToLogical fingerToLogical_;
  std::deque<QueuedFinger> queued_;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  bool mouseHeld_ = false;
};

}  // namespace hangar::app
