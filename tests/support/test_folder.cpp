/*
 * Clears whatever stands at a per-test temporary path and returns the path, leaving the folder
 * uncreated.
 */
#include "support/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace hangar::test {

std::filesystem::path FreshTestFolder(const std::string& program) {
  // Null outside a running test, and the name below needs it.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (program + "-" + std::to_string(getpid()) + "-" + test->name());
  std::filesystem::remove_all(folder);
  return folder;
}

}  // namespace hangar::test
