/*
 * Builds the app context on the chosen content, writes the starting preferences, hooks up event
 * recording and attaches a finger to the world.
 */
#include "support/game_harness.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/world.h"

namespace hangar {

GameHarness::GameHarness(const HarnessOptions& options) {
  app::AppOptions appOptions;
  appOptions.contentDir = options.contentDir.empty() ? HANGAR_CONTENT_DIR : options.contentDir;
  appOptions.online = options.online;
  auto created = app::AppContext::Create(appOptions, {});
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) ADD_FAILURE() << line;
    // Leaves context_ and finger_ null, so callers must check ok() before using the world.
    return;
  }
  context_ = std::move(std::get<std::unique_ptr<app::AppContext>>(created));
  for (const auto& [key, value] : options.prefs) context_->prefs().SetInt(key, value);
  context_->AddEventListener(events_.Sink());
  finger_ = std::make_unique<PointerDriver>(world());
}

void GameHarness::RunSeconds(double seconds) {
  // Half a frame less makes the loop stop at the nearest frame: 0.1 s gives an end at 5.5 frames,
  // so 6 run.
  const double end = world().gameTime() + seconds - kFrame / 2;
  while (world().gameTime() < end) context_->Frame(kFrame);
}

}  // namespace hangar
