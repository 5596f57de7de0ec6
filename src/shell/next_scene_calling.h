#pragma once
// The relay the level buttons call: it remembers the chosen build index and
// sends the player through the loading scene, which goes on to it.
#include <cstdint>

#include "platform/script.h"

namespace hangar {

class NExtScenceCalling : public Script {
  HANGAR_CLASS(NExtScenceCalling)
 public:
  void SceneNumberCalling(int32_t temp);
};

}  // namespace hangar
