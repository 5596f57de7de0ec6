#pragma once
// How long the advertising service waits before it loads again after a failed
// load. Offline every load fails as fast as the SDK answers, so failures in a
// row wait longer each time: the first retry goes at once, then the SDK's
// latency, doubling up to a minute. A success or a change of reachability
// starts again from at once.
#include <algorithm>

namespace hangar {

class AdBackoff {
 public:
  static constexpr double kLongest = 60;   // seconds

  // The wait before the retry that follows one more failure.
  double Failed(double latency) {
    const double wait = failures_ == 0 ? 0 : std::min(kLongest, latency * static_cast<double>(1u << std::min(failures_ - 1, 20)));
    ++failures_;
    return wait;
  }
  void Reset() { failures_ = 0; }

 private:
  int failures_ = 0;
};

}  // namespace hangar
