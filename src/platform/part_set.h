#pragma once
// The parts a scene object can carry, as a set, and the one fault line for parts that a
// class needs and an object lacks. The game checks a component's needs when it starts it,
// and `hangar lint` checks the scene content, through the same PartsFault.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

enum class Part : uint8_t { Sprite = 1, Collider = 2, Audio = 4, Particles = 8, Path = 16, Camera = 32, Animation = 64 };

class PartSet {
 public:
  constexpr PartSet() = default;
  constexpr PartSet(Part part) : bits_(static_cast<uint8_t>(part)) {}  // NOLINT: a part is a set of one
  constexpr PartSet operator|(PartSet other) const { return PartSet(static_cast<uint8_t>(bits_ | other.bits_)); }
  constexpr bool Has(Part part) const { return (bits_ & static_cast<uint8_t>(part)) != 0; }
  constexpr bool Holds(PartSet other) const { return (bits_ & other.bits_) == other.bits_; }
  constexpr bool empty() const { return bits_ == 0; }
  friend constexpr bool operator==(PartSet, PartSet) = default;

 private:
  constexpr explicit PartSet(uint8_t bits) : bits_(bits) {}
  uint8_t bits_ = 0;
};

constexpr PartSet operator|(Part a, Part b) { return PartSet(a) | b; }

// "sprite and box collider": the parts of a set, in words.
std::string PartNames(PartSet parts);

// `who`: object "`object`" has no <the parts of `needed` that `held` lacks>; nothing when it holds them all.
std::optional<std::string> PartsFault(std::string_view who, std::string_view object, PartSet needed, PartSet held);

}  // namespace hangar
