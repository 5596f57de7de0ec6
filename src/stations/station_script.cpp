/*
 * Holds the table of stations and runs the life they share, from start to leaving the scene. Each
 * script keeps a reference to its row, and the row decides the banner, the celebration, the
 * closing chain and the way out. Control passes by step name: a station ends its own chain with
 * Step20, which schedules next1, and play later unlocks and loads. The paint station takes a
 * longer way out, through HandOverAirplane and KeepAirplaneAndLoad, so that its airplane crosses
 * the load. The same rows also yield the names a scene must hold.
 */
#include "stations/station_script.h"

#include <string>

#include "kit/uses.h"
#include "shell/game_manager.h"
#include "shell/level_table.h"
#include "shell/mob_ads_network.h"

namespace hangar {

namespace {

// StationRowOf indexes this array by station number, so a row's position must equal the number in
// its script name. Build order differs: scene7 sits at level 8, after scene8 to scene11, which
// belong to levels 6 and 7.
constexpr std::array<StationRow, 13> kRows{{
    {.script = "scene0", .buildIndex = kIntro, .celebration = {{"wellsound"}, "spiral3"},
     .closing = Closing{" Next Button Comes in the Scene 0 ... Animation ", 4, {3.85f, 0.53f}}},
    {.script = "scene1", .buildIndex = LevelAt(1).first, .hidesBanner = true, .celebration = {{"goodsound"}, "Line2"},
     .closing = Closing{" Next Button Comes in the Scene 1 ... Molding ", 1, {8.051f, -0.35f}}},
    {.script = "scene2", .buildIndex = LevelAt(2).first, .hidesBanner = true, .celebration = {{"nicesound"}, "Line1"},
     .closing = Closing{" Next Button Comes in the Scene 2 ... Cutting ", 1, {3.35f, 1.09f}}},
    {.script = "scene3", .buildIndex = LevelAt(2).second, .hidesBanner = true, .celebration = {{"wellsound"}, "Line3"},
     .closing = Closing{" Next Button COmes in The Scene 3 .... Door  +  Windows Cutting ", 1, {3.82f, 0.53f}}},
    {.script = "scene4", .buildIndex = LevelAt(3).first, .hidesBanner = true, .celebration = {{"nicesound"}, "Line5"},
     .closing = Closing{" Next Button Comes in the Scene 4 ... Welding ", 1, {3.8f, -2.25f}}},
    {.script = "scene5", .buildIndex = LevelAt(4).first, .celebration = {{"nicesound"}, "Line2"},
     .closing = Closing{" Next Button Comes inThe Scene 5 ... Tyre Fixing ", 1, {3.8f, -2.45f}}},
    {.script = "scene6", .buildIndex = LevelAt(5).first, .celebration = {{"goodsound"}, "Line4"},
     .closing = Closing{" Next Button Comes in the Scene 6 .... Exteriour Design ", 1, {3.9f, -2.2f}}},
    {.script = "scene7", .buildIndex = LevelAt(8).first, .celebration = {{"wellsound"}, "spiral3"},
     .closing = Closing{" Next Button Comes in the Scene 7 ... Paint ", 1, {3.72f, -2.135f}},
     .carriesAirplane = true},
    {.script = "scene8", .buildIndex = LevelAt(6).first, .celebration = {{"nicesound"}, "Line1"},
     .closing = Closing{" Next Button Comes in the Scene 8 .... Interiour Decoration ", 1, {3.5f, -2.5f}}},
    {.script = "scene9", .buildIndex = LevelAt(6).second, .celebration = {{"nicesound"}, "Line4"},
     .closing = Closing{" Next Button Comes in the Scene 8 .... Interiour Decoration ", 1, {3.5f, -1.48f}}},
    {.script = "scene10", .buildIndex = LevelAt(7).first, .celebration = {{"wellsound"}, "Line2"},
     .closing = Closing{" Next Button Comes in the Scene 10 ...  Engine Assebling ", 1, {3.7f, -2.2f}},
     .resetsBarCC = true},
    {.script = "scene11", .buildIndex = LevelAt(7).second, .celebration = {{"goodsound", "clapsound"}, "spiral3"},
     .closing = Closing{" Next Button Comes in the Scene 11 .... Testing ", 1, {3.07f, -2.35f}}},
    {.script = "scene12", .buildIndex = kFinale, .celebration = {{"yeee"}, "spiral3"}},
}};

// The parts the paint station hands over with "zandor1", in the order they go under it.
const std::vector<NameUse>& AirplaneParts() {
  // One list serves both FrameUses and HandOverAirplane, so the names declared for the scene are
  // the ones moved. It expands to 5 + 2 + 2 + 11 = 20 objects.
  static const std::vector<NameUse> parts{uses::Object("b", 1, 5), uses::Object("tyre", 1, 2),
                                          uses::Object("engine", 1, 2), uses::Object("door", 1, 11)};
  return parts;
}

}  // namespace

std::span<const StationRow> StationRows() { return kRows; }

const StationRow& StationRowOf(int station) {
  static constexpr StationRow unknown{};
  // A negative number, or one from 13 up, gets the empty row. That row is static because the
  // caller receives a reference, which StationScript keeps for its whole life.
  return station >= 0 && static_cast<size_t>(station) < kRows.size() ? kRows[static_cast<size_t>(station)] : unknown;
}

std::vector<NameUse> FrameUses(int station) {
  const StationRow& row = StationRowOf(station);
  // An empty script marks the unknown row, which has no object, burst or sound to ask for.
  if (row.script.empty()) return {};
  std::vector<NameUse> uses{uses::Object(std::string(row.script)),
                            uses::Particles(std::string(row.celebration.particles))};
  for (std::string_view sound : row.celebration.sounds)
    if (!sound.empty()) uses.push_back(uses::Sound(std::string(sound)));
  if (row.closing) uses.push_back(uses::Object("next"));
  if (row.carriesAirplane) {
    uses.push_back(uses::Object(std::string(kAirplane)));
    uses.insert(uses.end(), AirplaneParts().begin(), AirplaneParts().end());
  }
  return uses;
}

std::vector<NameUse> StationUses(int station, std::vector<NameUse> own) {
  std::vector<NameUse> uses = FrameUses(station);
  uses.insert(uses.end(), own.begin(), own.end());
  return uses;
}

void StationScript::Start() {
  // This check comes before StartStation, so a script without a row never schedules its first
  // step.
  if (row_.script.empty()) {
    world().ContentFault(std::string(info().name) + ": no station has this script's number, nothing starts");
    return;
  }
  // A station started on its own (from a test or --scene) has no advertising
  // service and so no banner to hide.
  if (row_.hidesBanner) {
    if (MobAdsNetwork* ads = MobAdsNetwork::Find(*this, false)) ads->HideBanner();
  }
  StartStation();
}

void StationScript::Update() {
  KeepLandscape();
  if (world().BackKeyReleased()) LeaveByBackKey();
}

// The airplane the finale was given goes too: nothing else of a station crosses the load.
void StationScript::LeaveByBackKey() {
  // The survivesLoads test limits this to an airplane that has been marked to cross loads. Without
  // Destroy such an airplane would still be there after the level select has loaded.
  if (Object* airplane = FindQuiet(kAirplane); airplane && airplane->survivesLoads()) airplane->Destroy();
  LoadScene(kLevelSelect);
}

const Closing* StationScript::closing() const {
  // The pointer leads into the static table, so callers may keep it but do not own it. Those in
  // this chain stop when it is null.
  if (row_.closing) return &*row_.closing;
  world().ContentFault(std::string(row_.script) + ": has no closing chain (no next button)");
  return nullptr;
}

// The station's own hook runs before the log line and the delay, so whatever it stops or starts
// happens ahead of the celebration. The wait comes from the row: 4 seconds for scene0, 1 second
// for the others that have a chain.
void StationScript::Step20() {
  const Closing* chain = closing();
  if (!chain) return;
  if (row_.resetsBarCC) GameManager::Instance(world()).BarCC = 0;
  BeforeClosingLine();
  Log(chain->log);
  After(chain->next1After, "next1");
}

void StationScript::next1() {
  const Closing* chain = closing();
  if (!chain) return;
  particles();
  const Vec2 to = chain->nextTo;
  // Both tweens start at once: the flight takes 1 second, while the pulse swings to 1.1 in 0.5
  // seconds a pass and is already running as the button flies in.
  Move("next", {.x = to.x, .y = to.y}, 1).Ease(Ease::OutBounce);
  Scale("next", {.x = 1.1f, .y = 1.1f}, 0.5).Ease(Ease::InBounce).Loop(LoopMode::PingPong);
}

void StationScript::particles() {
  for (std::string_view sound : row_.celebration.sounds)
    if (!sound.empty()) PlaySound(sound);
  PlayParticles(row_.celebration.particles);
}

void StationScript::play() {
  const Closing* leave = closing();
  if (!leave) return;
  if (row_.resetsBarCC) GameManager::Instance(world()).BarCC = 0;
  const Onward onward = OnwardFrom(row_.buildIndex);
  // The unlock is stored before leaving, and just when the stored value is 0, so replaying a
  // station leaves an existing value alone. An empty key means there is nothing to unlock.
  if (!onward.unlockKey.empty() && Pref(onward.unlockKey) == 0) SetPref(onward.unlockKey, 1);
  if (row_.carriesAirplane) {
    // No load happens on this path yet; it follows in KeepAirplaneAndLoad, after the delayed sdsd
    // step.
    HandOverAirplane();
  } else {
    LoadScene(onward.loads);
  }
}

Object* StationScript::CameraObject() const {
  Object* camera = world().MainCamera();
  if (!camera) world().ContentFault(std::string(row_.script) + ": the scene has no camera object");
  return camera;
}

void StationScript::HandOverAirplane() {
  Object* airplane = Find(kAirplane);
  if (!airplane) return;
  // A part that is not found is skipped and the rest still move; a missing airplane ends the
  // hand-over before this loop.
  for (const NameUse& parts : AirplaneParts())
    for (const std::string& name : parts.Expand())
      if (Object* part = Find(name)) part->SetParent(airplane);
  airplane->SetParent(nullptr);
  After(0.5, "sdsd");
}

void StationScript::KeepAirplaneAndLoad() {
  const Closing* chain = closing();
  if (!chain) return;
  // The mark has to be set before LoadScene, or the airplane would go with the old scene. If it is
  // not found, the next scene is loaded all the same.
  if (Object* airplane = Find(kAirplane)) airplane->SurviveLoads();
  LoadScene(OnwardFrom(row_.buildIndex).loads);
}

// Step20 schedules next1 by name, and the stations end their chains with the name "Step20", so a
// renamed step must be changed in those strings as well.
HANGAR_CLASS_INFO(StationScript,
                  .steps = {HANGAR_STEP(StationScript, Step20), HANGAR_STEP(StationScript, next1),
                            HANGAR_STEP(StationScript, particles), HANGAR_STEP(StationScript, play)},
                  .fields = {}, .uses = {}, .base = nullptr, .sceneNeeds = Part::Camera);

}  // namespace hangar
