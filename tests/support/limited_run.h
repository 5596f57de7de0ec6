#pragma once
// Runs the hangar executable as a test's child, its output read through pipes;
// optionally no file it writes may grow past a size (a full disk, as the
// process meets it: writes fail with "File too large", SIGXFSZ is ignored by
// the program). Pipes are not files, so the limit leaves its output alone.
#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

namespace hangar::test {

struct RunOutcome {
  int exitCode = -1;   // 128 + the signal when a signal ended it
  std::string out, err;
};

RunOutcome RunHangar(const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit = std::nullopt);

}  // namespace hangar::test
