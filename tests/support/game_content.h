#pragma once
// What tests that build their own world share: the real scene content, loaded
// once per process, and a fresh profile folder with its preference store.
#include <memory>
#include <optional>

#include "platform/content.h"
#include "platform/prefs.h"
#include "session/temp_folder.h"

namespace hangar {

// The content of HANGAR_CONTENT_DIR with the game's classes; each load fault
// fails the test that first asks (and the library is then empty).
const ContentLibrary& GameContent();

// A temporary folder, removed with it, and a preference store in it that fails
// the test on any line it reports.
class TempProfile {
 public:
  TempProfile();
  bool ok() const { return prefs_.has_value(); }
  PrefStore& prefs() { return *prefs_; }

 private:
  std::unique_ptr<app::TemporaryFolder> folder_;
  std::optional<PrefStore> prefs_;
};

}  // namespace hangar
