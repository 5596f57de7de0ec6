#include "app/game_files.h"

namespace hangar::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWindowProgram = "hangar-window";

// `folder` with the last components of `tail` taken off, where it ends in them.
bool StripTail(const fs::path& folder, const fs::path& tail, fs::path& prefix) {
  fs::path rest = folder;
  for (auto part = tail.begin(); part != tail.end(); ++part) rest = rest.parent_path();
  if ((rest / tail).lexically_normal() != folder.lexically_normal()) return false;
  prefix = rest;
  return true;
}

}  // namespace

GameFiles GameFilesFor(const fs::path& program) {
  std::error_code fault;
  const fs::path folder = fs::weakly_canonical(program, fault).parent_path();
  if (folder == fs::weakly_canonical(HANGAR_BUILD_DIR, fault)) return {HANGAR_CONTENT_DIR, folder / kWindowProgram};
  fs::path prefix;
  for (const fs::path& installedIn : {fs::path(HANGAR_INSTALL_BINDIR), fs::path(HANGAR_INSTALL_PROGRAMDIR)})
    if (StripTail(folder, installedIn, prefix))
      return {prefix / HANGAR_INSTALL_CONTENTDIR, prefix / HANGAR_INSTALL_PROGRAMDIR / kWindowProgram};
  // A copy of the programs somewhere else: its files beside it.
  return {folder / "content", folder / kWindowProgram};
}

GameFiles OwnGameFiles() {
  std::error_code fault;
  const fs::path self = fs::read_symlink("/proc/self/exe", fault);
  if (fault) return {};   // nowhere to look from: the callers report a missing folder or program
  return GameFilesFor(self);
}

}  // namespace hangar::app
