#pragma once
// The preference-store keys of the level locks. A key reads 1 once its level
// is open; a missing key reads 0 (locked). Level 1 is always open.
#include <array>
#include <string_view>

#include "platform/component.h"

namespace hangar {

class AppConstants : public Component {
  HANGAR_CLASS(AppConstants)
 public:
  static constexpr std::string_view Level1Lock = "Level1Lock";
  static constexpr std::string_view Level2Lock = "Level2Lock";
  static constexpr std::string_view Level3Lock = "Level3Lock";
  static constexpr std::string_view Level4Lock = "Level4Lock";
  static constexpr std::string_view Level5Lock = "Level5Lock";
  static constexpr std::string_view Level6Lock = "Level6Lock";
  static constexpr std::string_view Level7Lock = "Level7Lock";
  static constexpr std::string_view Level8Lock = "Level8Lock";
  static constexpr std::string_view Level9Lock = "Level9Lock";

  // LevelLocks[n - 1] is the key of level n.
  static constexpr std::array<std::string_view, 9> LevelLocks = {
      Level1Lock, Level2Lock, Level3Lock, Level4Lock, Level5Lock,
      Level6Lock, Level7Lock, Level8Lock, Level9Lock};
};

}  // namespace hangar
