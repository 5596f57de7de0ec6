/*
 * Collects raw pointer events between frames and turns them into the pointer state that one frame
 * sees. Press, Move and Release only append to the queue; ApplyQueued later replays it in order
 * and is where pointers are added and dropped. Each call also clears the began and ended marks of
 * the call before, so it belongs once in a frame. Viewport stands apart and fits a picture of a
 * given aspect into the window.
 */
#include "platform/input.h"

#include <algorithm>

namespace hangar {

void Input::Press(int pointerId, Vec2 screen, std::optional<Vec2> world) {
  queue_.push_back({Queued::Kind::Press, pointerId, screen, world});
}
void Input::Move(int pointerId, Vec2 screen, std::optional<Vec2> world) {
  queue_.push_back({Queued::Kind::Move, pointerId, screen, world});
}
void Input::Release(int pointerId) { queue_.push_back({Queued::Kind::Release, pointerId, {}, {}}); }

const Pointer* Input::Find(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return &p;
  return nullptr;
}

Pointer* Input::Find(int pointerId) {
  for (Pointer& p : pointers_)
    if (p.id == pointerId) return &p;
  return nullptr;
}

bool Input::anyHeld() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.held; });
}

std::vector<int> Input::ApplyQueued() {
  // Dropped before the replay, so that Find gives null for an ended id and a waiting press builds
  // a fresh Pointer, with no pressedObject left over.
  std::erase_if(pointers_, [](const Pointer& p) { return p.ended || !p.held; });
  for (Pointer& p : pointers_) p.began = false;
  std::vector<int> began;
  size_t applied = 0;
  for (; applied < queue_.size(); ++applied) {
    const Queued& q = queue_[applied];
    Pointer* p = Find(q.id);
    // Pressed again after a release in this same batch: the release must first
    // reach what the pointer held, so the press and what follows wait a frame.
    if (q.kind == Queued::Kind::Press && p && p->ended) break;
    switch (q.kind) {
      case Queued::Kind::Press:
        if (p && p->held) break;  // already down: a repeated press means nothing
        if (!p) {
          // Growing the list may move its elements, so a Pointer* from Find must not be kept
          // across this call.
          pointers_.emplace_back();
          p = &pointers_.back();
          p->id = q.id;
        }
        p->screen = p->pressScreen = q.screen;
        p->world = p->pressWorld = q.world;
        p->held = true;
        p->began = true;
        p->ended = false;
        began.push_back(q.id);
        break;
      case Queued::Kind::Move:
        if (p) {
          p->screen = q.screen;
          p->world = q.world;
        }
        break;
      case Queued::Kind::Release:
        if (p && p->held) {
          p->held = false;
          p->ended = true;
        }
        break;
    }
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
  return began;
}

// A 1280x1024 window with aspect 16/9 has ratio 1.25, below 1.78, so it keeps the full width, gets
// height 720 and starts at y 152.
Screen::Rect Screen::Viewport(float aspect) const {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (w / h > aspect) {
    const float vw = h * aspect;
    return {(w - vw) / 2, 0, vw, h};
  }
  const float vh = w / aspect;
  return {0, (h - vh) / 2, w, vh};
}

}  // namespace hangar
