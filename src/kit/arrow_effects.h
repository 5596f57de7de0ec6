#pragma once
// The four hint-arrow motions. Each reads its object's world position when it
// starts (not when it is attached) and bobs the object for ever between there
// and a point 0.2 units away, at z 0. Removing the behaviour leaves its tween
// running; whoever re-targets an arrow stops the arrow's tweens first.
#include <cstdint>
#include <initializer_list>

#include "platform/script.h"

namespace hangar {

enum class HintArrow : uint8_t { Down, Left, Right, Up };

// A set of hint-arrow directions.
class HintArrows {
 public:
  constexpr HintArrows(std::initializer_list<HintArrow> arrows) {
    for (HintArrow a : arrows) bits_ |= Bit(a);
  }
  constexpr bool Has(HintArrow a) const { return (bits_ & Bit(a)) != 0; }
  constexpr HintArrows With(HintArrow a) const {
    HintArrows more = *this;
    more.bits_ |= Bit(a);
    return more;
  }

 private:
  static constexpr uint8_t Bit(HintArrow a) { return static_cast<uint8_t>(1u << static_cast<unsigned>(a)); }
  uint8_t bits_ = 0;
};

// Gives the object the motion of the direction; it starts on the next frame.
void AttachArrowEffect(Object& arrow, HintArrow direction);
// Takes the motion of the direction off the object, if it has one.
void RemoveArrowEffect(Object& arrow, HintArrow direction);

class ArrowBob : public Script {
 public:
  void Start() override;

 protected:
  explicit ArrowBob(Vec2 swing) : swing_(swing) {}

 private:
  Vec2 swing_;
};

class DownArrowEffect : public ArrowBob {
  HANGAR_CLASS(DownArrowEffect)
 public:
  DownArrowEffect() : ArrowBob({0, -0.2f}) {}
};

class UpArrowEffect : public ArrowBob {
  HANGAR_CLASS(UpArrowEffect)
 public:
  UpArrowEffect() : ArrowBob({0, 0.2f}) {}
};

// Swings to the right of where it stands.
class LeftArrowEffect : public ArrowBob {
  HANGAR_CLASS(LeftArrowEffect)
 public:
  LeftArrowEffect() : ArrowBob({0.2f, 0}) {}
};

// Swings to the left of where it stands.
class RightArrowEffect : public ArrowBob {
  HANGAR_CLASS(RightArrowEffect)
 public:
  RightArrowEffect() : ArrowBob({-0.2f, 0}) {}
};

}  // namespace hangar
