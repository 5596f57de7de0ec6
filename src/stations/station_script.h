#pragma once
// The frame every station script `scene0` .. `scene12` shares, driven by one
// table row per script:
//   start:     hide the banner where the row says so, then the station's own start;
//   closing:   Step20 (log line) -> next1 after a delay (celebration, the next
//              button flies in and pulses) -> the next button's tap -> play
//              (unlock the next level and leave, as the level table says for
//              the station's build index);
//   per frame: keep the screen in landscape-left.
// A station adds only its own steps: it derives from StationScript with its
// number, starts its chain in StartStation, and lists its own steps and names
// in its class table with `.uses = StationUses(n, {...})` and
// `.base = &StationScript::Info` (which offers Step20, next1, particles, play).
// The finale has no closing chain: its table offers `particles` itself and
// takes no base. The work several stations share (loops, placement, the
// hammer's swing, the chalk-and-cutter pass) comes from the kit's WorkshopScript.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/workshop_script.h"

namespace hangar {

// The airplane the paint station carries over to the finale, with its parts under it.
inline constexpr std::string_view kAirplane = "zandor1";

// The celebration: a cheer (one or two sounds, in order) and a particle burst.
struct Celebration {
  std::array<std::string_view, 2> sounds{};   // an empty second name: one sound
  std::string_view particles{};
};

// The closing chain of a station.
struct Closing {
  std::string_view log{};       // Step20's line, exactly as written
  double next1After = 1;        // seconds from Step20 to next1
  Vec2 nextTo{};                // where "next" flies to
};

struct StationRow {
  std::string_view script{};            // "scene0" .. "scene12", also the object carrying it
  int buildIndex = -1;                  // where the scene stands; play leaves as the level table says
  bool hidesBanner = false;
  Celebration celebration{};
  std::optional<Closing> closing{};     // none: the finale
  bool resetsBarCC = false;             // Step20 and play set GameManager::BarCC to 0 first
  bool carriesAirplane = false;         // play hands "zandor1" to the next scene (the paint station)
};

// The rows of `scene0` .. `scene12`, indexed by station number.
std::span<const StationRow> StationRows();
// An unknown number gets an empty row (no script): a station script with it
// reports a content fault when it starts and starts nothing.
const StationRow& StationRowOf(int station);

// What the frame of a station relies on in its scene: "next", the cheer and
// the burst, and for the paint station the airplane it hands over.
std::vector<NameUse> FrameUses(int station);
// FrameUses plus the station's own names.
std::vector<NameUse> StationUses(int station, std::vector<NameUse> own);

class StationScript : public WorkshopScript {
  HANGAR_CLASS(StationScript)
 public:
  void Step20();
  void next1();
  void particles();
  void play();

 protected:
  explicit StationScript(int station) : row_(StationRowOf(station)) {}

  // The station's own start: counters, buttons, the first delayed call.
  virtual void StartStation() = 0;
  // What a station does in Step20 before its log line (the intro's closing
  // animation, the testing station's man).
  virtual void BeforeClosingLine() {}

  // The object carrying the scene's camera; moving it pans the view.
  Object* CameraObject() const;

  // The paint station's play: the airplane's parts go under "zandor1" where
  // they stand, and "zandor1" leaves its parent; a delayed call of `sdsd`
  // follows 0.5 s later (a step the paint station offers, running KeepAirplaneAndLoad).
  void HandOverAirplane();
  // "zandor1", with all under it, survives the load of the row's build index.
  void KeepAirplaneAndLoad();

 private:
  void Start() final;
  void Update() final;
  // The back key: to the level select, the level locks as they are.
  void LeaveByBackKey();
  // The closing chain; nullptr (after one fault line) for a script that has none.
  const Closing* closing() const;

  const StationRow& row_;
};

}  // namespace hangar
