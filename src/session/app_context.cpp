/*
 * Builds a playable session from content and options, then runs it frame by frame. The first
 * Create loads the content and passes it to the second, which checks the ad settings and then sets
 * up the profile folder, world, preference store, ad SDK and scene loader, in that order. World
 * events go out through Report, sounds directly to their listeners. Start loads the first scene,
 * and Frame advances the world.
 */
#include "session/app_context.h"

#include "session/game_classes.h"
#include "shell/level_table.h"
#include "shell/parent_settings.h"

namespace hangar::app {
namespace {

// One ad setting with its inclusive limits. The range text spells out low and high for the error
// line, so change them together. The member pointer lets one loop fill different fields.
struct NumberSetting {
  std::string_view key;
  double low, high;
  std::string_view range;
  double ads::Settings::*field;
};

constexpr NumberSetting kAdSettings[] = {
    {"ads.fillRate", 0, 1, "0 to 1", &ads::Settings::fillRate},
    {"ads.latency", 0, 3600, "0 to 3600 (seconds)", &ads::Settings::latency},
    {"ads.fullScreenSeconds", -1, 3600, "-1 to 3600 (seconds; 0 or less: until closed)",
     &ads::Settings::fullScreenSeconds},
};

}  // namespace

ads::Settings ReadAdSettings(const Settings& settings, const std::filesystem::path& file,
                             std::vector<std::string>& errors) {
  ads::Settings result;
  for (const NumberSetting& setting : kAdSettings) {
    auto number = settings.Number(setting.key);
    if (const double* value = std::get_if<double>(&number)) {
      // A fill rate of 1 is accepted; 1.5 adds an error line and leaves the field at its default.
      if (*value < setting.low || *value > setting.high) {
        errors.push_back(ContentError{file.string(), "", std::string(setting.key),
                                      "expected a number from " + std::string(setting.range)}
                             .ToString());
      } else {
        result.*setting.field = *value;
      }
      continue;
    }
    // Number also yields an error for a key that is absent, so Has separates a wrong value, which
    // is reported, from an optional key left out.
    if (settings.Has(setting.key)) errors.push_back(std::get<ContentError>(number).ToString());
  }
  return result;
}

std::variant<std::unique_ptr<AppContext>, std::vector<std::string>> AppContext::Create(const AppOptions& options,
                                                                                      AppReporter reporter) {
  // This registry serves the content load; the world's own registry is filled separately in the
  // other Create.
  ComponentRegistry registry;
  RegisterGameClasses(registry);
  auto loaded = ContentLibrary::Load(options.contentDir, registry);
  std::vector<std::string> errors;
  if (auto* faults = std::get_if<std::vector<ContentError>>(&loaded)) {
    for (const ContentError& fault : *faults) errors.push_back(fault.ToString());
    return errors;
  }
  return Create(options, std::move(reporter), std::move(std::get<ContentLibrary>(loaded)));
}

std::variant<std::unique_ptr<AppContext>, std::vector<std::string>> AppContext::Create(const AppOptions& options,
                                                                                      AppReporter reporter,
                                                                                      ContentLibrary library) {
  std::vector<std::string> errors;
  // Checked before anything is created, so a bad setting leaves no temporary folder behind.
  const ads::Settings adSettings = ReadAdSettings(library.settings(), options.contentDir / "settings.json", errors);
  if (!errors.empty()) return errors;

  std::unique_ptr<AppContext> context(new AppContext(std::move(library), std::move(reporter)));
  AppContext& c = *context;
  c.contentDir_ = options.contentDir;
  if (options.profile) {
    c.profileFolder_ = *options.profile;
  } else {
    std::string error;
    c.temporaryProfile_ = TemporaryFolder::Create(error);
    if (!c.temporaryProfile_) return std::vector<std::string>{"profile: " + error};
    c.profileFolder_ = c.temporaryProfile_->path();
  }

  c.world_ = std::make_unique<World>(options.seed);
  World& world = *c.world_;
  RegisterGameClasses(world.registry());
  // The callbacks may hold references to the context because it lives on the heap: handing the
  // unique_ptr to the caller does not move the object.
  world.SetEventSink([&c](double gameTime, EventKind kind, const std::string& text) { c.Report(gameTime, kind, text); });
  world.SetSoundSink([&c](const SoundEvent& event) {
    // The list is read at each sound, so listeners added after Create are served too.
    for (const SoundSink& listener : c.soundListeners_) listener(event);
  });

  // A profile this context made is deleted with it: its writes need not wait for the disk.
  const PrefDurability durability = c.temporaryProfile_ ? PrefDurability::Throwaway : PrefDurability::Durable;
  // The world has to exist by now, because the notice callback asks it for the time.
  c.prefs_ = std::make_unique<PrefStore>(
      c.profileFolder_, options.gameName,
      [&c](const std::string& line) {
        if (c.reporter_.notice) c.reporter_.notice(c.world_->now(), line);
      },
      durability);
  c.prefs_->SetWriteObserver([&world](const std::string& key, int32_t value) {
    world.Emit(EventKind::Pref, key + " " + std::to_string(value));
  });
  world.SetPrefs(c.prefs_.get());

  c.ads_ = std::make_unique<ads::Sdk>(adSettings, options.seed,
                                      [&world](const std::string& what) { world.Emit(EventKind::Ad, what); });
  // The online option goes to both the SDK and the device's reachability below; keep the two in
  // step.
  c.ads_->SetOnline(options.online);
  world.SetAds(c.ads_.get());
  world.device().reachability = options.online ? Reachability::LocalNetwork : Reachability::None;

  // A load of a build index that the content lacks is a content fault: one
  // line, and the player goes on from the level select (or from the main menu
  // when the level select is what is missing) instead of an empty scene.
  world.SetSceneLoader([load = MakeSceneLoader(c.library_)](World& w, int buildIndex) {
    if (load(w, buildIndex)) return true;
    w.ContentFault("no scene file for build index " + std::to_string(buildIndex));
    // A missing level falls back to the level select, and a missing level select to the main menu.
    // A missing main menu requests nothing more, which keeps the fallback from looping.
    if (buildIndex != kMainMenu) w.LoadScene(buildIndex == kLevelSelect ? kMainMenu : kLevelSelect);
    return false;
  });
  return context;
}

// Both pointers are tested because Create drops a half-built context when the temporary folder
// cannot be made.
AppContext::~AppContext() {
  // What the session reached and could not save yet gets one more try as the game ends.
  if (prefs_) prefs_->SaveUnsavedChanges();
  // The run is over: what the scene does while it is torn down is not part of it.
  if (world_) {
    world_->SetEventSink(nullptr);
    world_->SetSoundSink(nullptr);
  }
}

// The reporter comes first, then the listeners in the order they were added. A listener must not
// add another while it runs, since that may reallocate the vector being walked.
void AppContext::Report(double gameTime, EventKind kind, const std::string& text) {
  if (reporter_.event) reporter_.event(gameTime, kind, text);
  for (const EventSink& listener : listeners_) listener(gameTime, kind, text);
}

ParentChoices AppContext::parentChoices() const {
  const ParentSettings settings = ParentSettings::Read(prefs_.get());
  return {settings.music, settings.sounds, settings.fullScreen};
}

void AppContext::KeepFullScreen(bool on) { prefs_->SetInt(ParentSettings::kFullScreenKey, on ? 1 : 0); }

std::optional<std::string> AppContext::Start(int buildIndex) {
  // A missing first scene comes back as an error line before any load is tried.
  if (!library_.Scene(buildIndex))
    return "content: no scene file for build index " + std::to_string(buildIndex) + " in " +
           (contentDir_ / "scenes").string();
  world_->LoadSceneNow(buildIndex);
  return std::nullopt;
}

bool AppContext::Frame(double dt) {
  world_->Frame(dt);
  // Read after the world's frame, so the frame in which the game asks to quit still runs to its
  // end.
  return !world_->device().quitRequested;
}

}  // namespace hangar::app
