#pragma once
// Where the game's own files are, found from the running program's own place,
// never from the working folder: run from the build tree, the source's content
// and the window program beside `hangar`; installed, the folders under the
// prefix it was installed to, wherever that prefix now is (a package unpacked
// into a scratch folder finds its content there too).
#include <filesystem>

namespace hangar::app {

struct GameFiles {
  std::filesystem::path content;         // the content folder
  std::filesystem::path windowProgram;   // hangar-window, which `hangar` starts for a window
};

// For the program at `program` (an absolute path).
GameFiles GameFilesFor(const std::filesystem::path& program);
// For this process's own executable.
GameFiles OwnGameFiles();

}  // namespace hangar::app
