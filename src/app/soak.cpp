/*
 * Soaks scenes one at a time and reports what went wrong in each. RunSoak loads the content,
 * checks the scene list and gives each build index to a fresh SceneSoaker with its own temporary
 * profile. There the game is led into the scene, random input runs for the set time with a new
 * start whenever the scene is left, and the built-in player then has to get out of it. Meanwhile
 * the game's events and log lines come back through callbacks, which feed the same problem list as
 * the checks.
 */
#include "app/soak.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

#include "autoplay/autoplay.h"
#include "autoplay/view.h"
#include "session/app_context.h"
#include "session/game_classes.h"
#include "session/temp_folder.h"
#include "shell/app_constants.h"
#include "shell/level_table.h"

namespace hangar::app {
namespace {

// Differs from the random child's fingers, which have ids 1 and 2.
constexpr int kHandFinger = 0;
constexpr double kWayInSeconds = 300;   // the built-in player's time to lead into the scene
// Later problems are dropped, so a reported count of 20 can stand for more.
constexpr size_t kProblemsKept = 20;
constexpr double kSettleSeconds = 1;    // longer than a button's tap takes to complete

// The level a build index belongs to; the shell scenes and the intro count as level 1.
int SoakedLevelOf(int buildIndex) { return std::max(1, LevelOf(buildIndex)); }

bool IsLevelLock(const std::string& key) {
  for (std::string_view lock : AppConstants::LevelLocks)
    if (key == lock) return true;
  return false;
}

std::string Seconds(double t) {
  char text[32];
  // Rounds to whole seconds: a run that summed to 299.98 is shown as 300.
  std::snprintf(text, sizeof text, "%.0f", t);
  return text;
}

// One scene's soak: the profile, the game started on it, and what the checks found.
class SceneSoaker {
 public:
  // Mixing in the build index gives each scene its own input sequence, repeatable from the same
  // seed: seed 1 and index 5 give 1000008. The arithmetic is unsigned, so a large seed wraps
  // around.
  SceneSoaker(const SoakOptions& options, int buildIndex)
      : options_(options), child_(options.seed * 1000003u + static_cast<uint32_t>(buildIndex)) {
    result_.buildIndex = buildIndex;
  }

  SceneSoak Run() {
    std::string error;
    profile_ = TemporaryFolder::Create(error);
    if (!profile_) {
      Problem("profile: " + error);
      return result_;
    }
    {
      // The block closes this store before the game opens its own on the same folder. Level 1 has
      // no lock to set; for a scene of level 3, the locks of levels 2 and 3 are written as 1.
      PrefStore prefs(profile_->path(), kGameName, [this](const std::string& line) { Problem(line); });
      for (int level = 2; level <= SoakedLevelOf(result_.buildIndex); ++level) prefs.SetInt(LockKeyOf(level), 1);
      for (const auto& [key, value] : prefs.All())
        if (IsLevelLock(key)) locks_[key] = value;
    }
    // Copied because locks_ follows the writes during the run, while the last check needs the
    // values at the start.
    const auto before = locks_;

    const double dt = 1.0 / options_.fps;
    if (!Enter()) return result_;
    // Half a frame of slack absorbs the rounding in the sum. Without it, 10 s at 60 fps could end
    // just below 10 and run a 601st frame.
    while (result_.seconds < options_.seconds - dt / 2) {
      // Paces alternate by turns, beginning with the child's: with a turn of 30 s, second 45 falls
      // in turn 1, which is odd and so fast.
      const bool fast = static_cast<long>(result_.seconds / options_.paceTurn) % 2 == 1;
      child_.SetPace(fast ? Pace::Fast : Pace::Child);
      child_.BeforeFrame(world());
      const bool running = context_->Frame(dt);
      ++result_.frames;
      result_.seconds += dt;
      if (running && world().sceneIndex() == result_.buildIndex) continue;
      // The scene was left or the game quit. Fingers are lifted first, while the old world still
      // exists, since Enter destroys it. Time and frames keep adding up over the visits.
      child_.LetGo(world());
      if (!Enter()) break;
    }
    // There is no context after a failed Enter, and world() must not be called then.
    if (context_) child_.LetGo(world());
    result_.input = child_.counts();
    if (context_ && Settle(dt)) HandOver(dt);

    // Reads the locks back from the profile, which also catches a loss that no preference event
    // announced. A lock may rise but not fall.
    PrefStore after(profile_->path(), kGameName, [this](const std::string& line) { Problem(line); });
    for (const auto& [key, value] : before)
      if (after.GetInt(key) < value) Problem("level lock " + key + " is " + std::to_string(after.GetInt(key)) + ", was " +
                                             std::to_string(value));
    return result_;
  }

 private:
  World& world() { return context_->world(); }

  void Problem(const std::string& what) {
    if (result_.problems.size() < kProblemsKept) result_.problems.push_back(what);
  }

  void Event(EventKind kind, const std::string& text) {
    if (kind == EventKind::Fault) {
      // The set lets a fault text through once, so a fault that recurs on each visit does not fill
      // the list.
      if (faults_.insert(text).second) Problem("content fault: " + text);
    } else if (kind == EventKind::Pref) {
      // The text is a key, a blank and a number, split at the last blank. The value stays 0 if the
      // number cannot be read.
      const size_t blank = text.rfind(' ');
      const std::string key = text.substr(0, blank);
      int32_t value = 0;
      std::from_chars(text.data() + blank + 1, text.data() + text.size(), value);
      if (!IsLevelLock(key)) return;
      if (auto known = locks_.find(key); known != locks_.end() && value < known->second)
        Problem("level lock " + key + " written " + std::to_string(value) + " over " + std::to_string(known->second));
      // Kept even when the value fell, so the next write is compared with this one and the same
      // drop is not reported twice.
      locks_[key] = value;
    }
  }

  // Starts the game on the profile and brings it into the scene; false (with a problem) when it cannot.
  bool Enter() {
    // The old game goes before the new one is created, so that two never share the profile.
    context_.reset();
    AppOptions app;
    app.contentDir = options_.contentDir;
    app.profile = profile_->path();
    // Each visit shifts the seed, so a second start does not replay the first: with seed 7 the
    // visits use 7, 8, 9.
    app.seed = options_.seed + static_cast<uint32_t>(result_.visits);
    auto created = AppContext::Create(
        app, {[this](double, EventKind kind, const std::string& text) { Event(kind, text); },
              [this](double, const std::string& line) { Problem(line); }});
    if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
      for (const std::string& line : *errors) Problem(line);
      return false;
    }
    context_ = std::move(std::get<std::unique_ptr<AppContext>>(created));
    world().screen().width = 1280;
    world().screen().height = 720;
    ++result_.visits;
    const int index = result_.buildIndex;
    // The splash and the intro are started directly. Other scenes are reached from the splash by
    // play, so they begin in the state that the game itself brings about.
    const bool playedInto = index != kSplash && index != kIntro;
    if (auto error = context_->Start(playedInto ? kSplash : index)) {
      Problem(*error);
      context_.reset();
      return false;
    }
    if (!playedInto) return true;
    // The player would choose the highest open level, which the random input may have opened
    // since: the level of a station is chosen by hand.
    if (index > kLevelSelect && index != kIntro && (!PlayInto(kLevelSelect) || !ChooseLevel(SoakedLevelOf(index)))) {
      context_.reset();
      return false;
    }
    if (PlayInto(index)) return true;
    context_.reset();
    return false;
  }

  // The built-in player plays on until the build index shows.
  bool PlayInto(int index) {
    auto player = MakeAutoPlayer();
    // The limit counts game time, which advances with the frames run here, so a slow machine does
    // not use it up sooner.
    const double end = world().gameTime() + kWayInSeconds;
    while (world().sceneIndex() != index && !player->finished() && world().gameTime() < end) {
      player->BeforeFrame(world());
      context_->Frame(1.0 / options_.fps);
    }
    // The scene is tested first: reaching it counts even if the player finished or the time ran
    // out on that same frame.
    if (world().sceneIndex() == index) return true;
    Problem("the built-in player did not lead into build index " + std::to_string(index) + " from the splash" +
            (player->finished() ? ": " + player->summary() : ""));
    return false;
  }

  // On the level select: taps the level's button once it reacts, and waits for the loading scene.
  bool ChooseLevel(int level) {
    const std::string name = "lock" + std::to_string(level);
    const double dt = 1.0 / options_.fps;
    const double end = world().gameTime() + kWayInSeconds;
    while (world().gameTime() < end && world().sceneIndex() == kLevelSelect) {
      // Looked up anew each frame, because the frame that runs in between may change the scene's
      // objects.
      const Object* button = world().Find(name);
      bool reacts = false;
      for (const autoplay::Touchable& open : autoplay::Buttons(world())) {
        // Presses only when the wanted button is among those that can be touched now and no
        // pointer is down. Until then the frames simply pass.
        if (!button || open.id != button->id() || world().input().anyHeld()) continue;
        world().input().Press(kHandFinger, world().WorldToScreen({open.at.x, open.at.y, 0}), open.at);
        reacts = true;
      }
      context_->Frame(dt);
      // The press is queued before the frame and the release after it, so the game sees them in
      // separate frames.
      if (reacts) world().input().Release(kHandFinger);
    }
    // Any scene other than the level select counts as success; Enter then plays on to the wanted
    // one.
    if (world().sceneIndex() != kLevelSelect) return true;
    Problem("level " + std::to_string(level) + "'s button on the level select does not react");
    return false;
  }

  // The child's last release may still be a tap (a button completes its tap a few frames
  // later): the game runs on without input until it has taken effect, and when it left the
  // scene the scene is entered anew. False (with a problem) when it cannot be.
  bool Settle(double dt) {
    bool running = true;
    // At 60 fps this is about 60 frames, fewer if the scene is left or the game quits.
    for (double t = 0; running && t < kSettleSeconds && world().sceneIndex() == result_.buildIndex; t += dt)
      running = context_->Frame(dt);
    if (running && world().sceneIndex() == result_.buildIndex) return true;
    return Enter();
  }

  // Passes only when the scene changes within the time allowed and the player has not failed. It
  // needs a running game in the scene, which Settle provides.
  void HandOver(double dt) {
    auto player = MakeAutoPlayer();
    const int index = result_.buildIndex;
    const double end = world().gameTime() + options_.handOverSeconds;
    bool running = true;
    while (running && world().sceneIndex() == index && !player->finished() && world().gameTime() < end) {
      player->BeforeFrame(world());
      running = context_->Frame(dt);
    }
    const std::string said = player->finished() ? " (" + player->summary() + ")" : "";
    // Tested ahead of the other outcomes, because the player's summary tells more than the bare
    // fact that the game quit or the scene still runs.
    if (player->finished() && player->exitCode() != 0) {
      Problem("the built-in player could not finish build index " + std::to_string(index) + said);
    } else if (!running) {
      Problem("the game quit while the built-in player played build index " + std::to_string(index));
    } else if (world().sceneIndex() == index) {
      Problem("build index " + std::to_string(index) + " still runs after " + Seconds(options_.handOverSeconds) +
              " s of the built-in player");
    } else {
      result_.handOver = "left for build index " + std::to_string(world().sceneIndex()) + said;
    }
  }

  // Held by reference, so the options must outlive the soaker.
  const SoakOptions& options_;
  RandomChild child_;
  SceneSoak result_;
  std::unique_ptr<TemporaryFolder> profile_;
  // Declared after the profile, so the game is destroyed before its folder object.
  std::unique_ptr<AppContext> context_;
  std::map<std::string, int32_t> locks_;   // the level locks as last written
  std::set<std::string> faults_;
};

}  // namespace

SceneSoak SoakScene(const SoakOptions& options, int buildIndex) { return SceneSoaker(options, buildIndex).Run(); }

int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& err) {
  ComponentRegistry registry;
  RegisterGameClasses(registry);
  auto library = ContentLibrary::Load(options.contentDir, registry);
  if (auto* errors = std::get_if<std::vector<ContentError>>(&library)) {
    for (const ContentError& e : *errors) err << e.ToString() << '\n';
    return 2;
  }
  const ContentLibrary& content = std::get<ContentLibrary>(library);
  std::vector<int> scenes = options.scenes.empty() ? content.BuildIndices() : options.scenes;
  for (int index : scenes) {
    // The whole list is checked before the first soak, so a mistyped index fails at once and not
    // after hours of running.
    if (content.Scene(index)) continue;
    err << "hangar: soak: the content has no scene of build index " << index << '\n';
    return 2;
  }
  ChildCounts total;
  uint64_t frames = 0;
  size_t troubled = 0;
  for (int index : scenes) {
    const SceneSoak soak = SoakScene(options, index);
    const ChildCounts& in = soak.input;
    out << "soak: build index " << index << ": " << Seconds(soak.seconds) << " s, " << soak.frames << " frames, "
        << in.presses << " presses (" << in.taps << " taps, " << in.drags << " drags), " << in.releases
        << " releases, " << in.strays << " stray releases and moves, " << in.backs << " back keys, " << soak.visits
        << (soak.visits == 1 ? " visit" : " visits") << "; "
        << (soak.handOver.empty() ? "not handed over" : "the built-in player " + soak.handOver) << "; "
        << soak.problems.size() << (soak.problems.size() == 1 ? " problem" : " problems") << '\n';
    for (const std::string& problem : soak.problems) out << "  " << problem << '\n';
    // Taps and drags are not totalled, since they are already among the presses and would be
    // counted twice.
    total.presses += in.presses;
    total.releases += in.releases;
    total.strays += in.strays;
    total.backs += in.backs;
    frames += soak.frames;
    troubled += !soak.problems.empty();
  }
  out << "soak: " << scenes.size() << " scenes, " << frames << " frames, " << total.inputs() << " inputs, "
      << troubled << (troubled == 1 ? " scene" : " scenes") << " with problems\n";
  // 1 means that some scene had a problem; 2, returned above, means that no soak was started.
  return troubled ? 1 : 0;
}

}  // namespace hangar::app
