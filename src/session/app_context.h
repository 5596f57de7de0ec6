#pragma once
// What every front end shares: the content library, the profile folder and its
// preference store, the simulated ad SDK, and the world set up with them. The
// front end owns the clock and the screen; it calls Frame once per frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ad_sdk.h"
#include "platform/content.h"
#include "platform/events.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "session/game_name.h"
#include "session/temp_folder.h"

namespace hangar::app {

struct AppOptions {
  std::filesystem::path contentDir;
  std::string gameName{kGameName};               // names the profile's folder and the store's text
  std::optional<std::filesystem::path> profile;   // none: a fresh temporary folder, removed with the context
  uint32_t seed = 1;
  bool online = false;                             // internet reachability as the game sees it
};

// The parents' corner's choices that a front end honours; a missing choice
// reads as its default (music and sounds on, full screen off).
struct ParentChoices {
  bool music = true;
  bool sounds = true;
  bool fullScreen = false;
};

// Where the context sends what happens: every world event, and the problems of
// its own services (a damaged preference file) as single lines.
struct AppReporter {
  EventSink event;
  std::function<void(double gameTime, const std::string& line)> notice;
};

// The ad SDK's settings from the content settings; each key is optional, and a
// key that is there must hold a number in its range, else one line in `errors`.
ads::Settings ReadAdSettings(const Settings& settings, const std::filesystem::path& file,
                             std::vector<std::string>& errors);

class AppContext {
 public:
  // Loads and checks the content (with the game's classes) and the ad settings
  // (settings keys "ads.fillRate", "ads.latency", "ads.fullScreenSeconds", each
  // optional). On failure: one line per fault, and nothing is started.
  static std::variant<std::unique_ptr<AppContext>, std::vector<std::string>> Create(const AppOptions& options,
                                                                                    AppReporter reporter);
  // The same on content loaded and checked before: another context's, copied.
  static std::variant<std::unique_ptr<AppContext>, std::vector<std::string>> Create(const AppOptions& options,
                                                                                    AppReporter reporter,
                                                                                    ContentLibrary library);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;
  ~AppContext();

  World& world() { return *world_; }
  PrefStore& prefs() { return *prefs_; }
  ads::Sdk& ads() { return *ads_; }
  const ContentLibrary& content() const { return library_; }
  const std::filesystem::path& profileFolder() const { return profileFolder_; }

  // The parents' choices as the preference store holds them now.
  ParentChoices parentChoices() const;
  // Keeps the player's own full-screen choice (a front end's key) as the parents' choice.
  void KeepFullScreen(bool on);

  // Also hands every world event to `listener`, after the reporter.
  void AddEventListener(EventSink listener) { listeners_.push_back(std::move(listener)); }
  // Hands every sound's play and stop to `listener` (a front end's mixer), as it happens.
  void AddSoundListener(SoundSink listener) { soundListeners_.push_back(std::move(listener)); }

  // Loads the first scene. The error line when the content has no scene of that build index.
  std::optional<std::string> Start(int buildIndex);
  // One frame of `dt` seconds. False once the game has asked to quit.
  bool Frame(double dt);

 private:
  AppContext(ContentLibrary library, AppReporter reporter) : reporter_(std::move(reporter)), library_(std::move(library)) {}
  void Report(double gameTime, EventKind kind, const std::string& text);

  // Declared in the order they may be torn down backwards: the world first (its
  // components may still use prefs and ads), the temporary profile last.
  std::unique_ptr<TemporaryFolder> temporaryProfile_;
  std::filesystem::path profileFolder_;
  std::filesystem::path contentDir_;
  AppReporter reporter_;
  std::vector<EventSink> listeners_;
  std::vector<SoundSink> soundListeners_;
  ContentLibrary library_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<ads::Sdk> ads_;
  std::unique_ptr<World> world_;
};

}  // namespace hangar::app
