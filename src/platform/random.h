#pragma once
// The one seeded random source of a run, identical on every platform.
#include <cstdint>
#include <random>

namespace hangar {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }
  uint32_t Next() { return static_cast<uint32_t>(engine_()); }
  // Uniform in [0, 1).
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [low, high].
  float Range(float low, float high) { return low + (high - low) * Value(); }

 private:
  std::mt19937 engine_;
};

}  // namespace hangar
