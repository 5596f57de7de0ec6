#pragma once
// The parents' corner's choices, kept in the preference store under keys of
// the game's own: 1 on, 0 off; a missing key reads as the default (music and
// sounds on, full screen off). The game writes them; the front ends honour them.
#include <string_view>

#include "platform/prefs.h"

namespace hangar {

struct ParentSettings {
  static constexpr std::string_view kMusicKey = "ParentMusic";
  static constexpr std::string_view kSoundsKey = "ParentSounds";
  static constexpr std::string_view kFullScreenKey = "ParentFullScreen";

  bool music = true;
  bool sounds = true;
  bool fullScreen = false;

  static ParentSettings Read(const PrefStore* prefs) {
    ParentSettings s;
    if (!prefs) return s;
    s.music = prefs->GetInt(kMusicKey, 1) != 0;
    s.sounds = prefs->GetInt(kSoundsKey, 1) != 0;
    s.fullScreen = prefs->GetInt(kFullScreenKey, 0) != 0;
    return s;
  }
};

}  // namespace hangar
