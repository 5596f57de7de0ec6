// Where the programs find the game's content and the window program: from
// their own place, in the build tree and in an installed tree wherever its
// prefix is, never from the working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_files.h"

namespace hangar::app {
namespace {

namespace fs = std::filesystem;

TEST(GameFiles, FoundFromTheProgramsOwnPlace) {
  const struct {
    const char* what;
    fs::path program;
    fs::path content, window;
  } cases[] = {
      {"installed under /usr", "/usr/bin/hangar", "/usr/share/little-hangar/content",
       "/usr/libexec/little-hangar/hangar-window"},
      {"the window program, installed", "/usr/libexec/little-hangar/hangar-window", "/usr/share/little-hangar/content",
       "/usr/libexec/little-hangar/hangar-window"},
      {"a package unpacked into a scratch folder", "/tmp/root/usr/bin/hangar", "/tmp/root/usr/share/little-hangar/content",
       "/tmp/root/usr/libexec/little-hangar/hangar-window"},
      {"installed under a home prefix", "/home/a/.local/bin/hangar", "/home/a/.local/share/little-hangar/content",
       "/home/a/.local/libexec/little-hangar/hangar-window"},
      {"a copy somewhere else: its files beside it", "/opt/games/hangar", "/opt/games/content", "/opt/games/hangar-window"},
  };
  for (const auto& c : cases) {
    const GameFiles files = GameFilesFor(c.program);
    EXPECT_EQ(files.content, c.content) << c.what;
    EXPECT_EQ(files.windowProgram, c.window) << c.what;
  }
}

TEST(GameFiles, TheBuildTreesProgramsUseTheSourcesContent) {
  const GameFiles files = GameFilesFor(HANGAR_BINARY);
  EXPECT_EQ(fs::weakly_canonical(files.content), fs::weakly_canonical(HANGAR_CONTENT_DIR));
  EXPECT_EQ(files.windowProgram, fs::weakly_canonical(HANGAR_BINARY).parent_path() / "hangar-window");
  EXPECT_TRUE(fs::exists(files.content / "settings.json"));
}

}  // namespace
}  // namespace hangar::app
