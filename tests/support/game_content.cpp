/*
 * Registers the game's classes before loading, since the load takes the registry, and keeps the
 * result in a function-local static that later calls return without reloading.
 */
#include "support/game_content.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "session/game_classes.h"
#include "session/game_name.h"

namespace hangar {

const ContentLibrary& GameContent() {
  static const ContentLibrary library = [] {
    ComponentRegistry registry;
    RegisterGameClasses(registry);
    auto loaded = ContentLibrary::Load(HANGAR_CONTENT_DIR, registry);
    if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
      for (const ContentError& e : *errors) ADD_FAILURE() << e.ToString();
      return ContentLibrary{};
    }
    return std::get<ContentLibrary>(std::move(loaded));
  }();
  return library;
}

TempProfile::TempProfile() {
  std::string error;
  folder_ = app::TemporaryFolder::Create(error);
  EXPECT_TRUE(folder_) << error;
  // The store is created only when the folder exists; ok() reports exactly this, so check it
  // before prefs() dereferences the optional.
  if (folder_) prefs_.emplace(folder_->path(), app::kGameName, [](const std::string& line) { ADD_FAILURE() << line; });
}

}  // namespace hangar
