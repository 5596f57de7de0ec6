#pragma once
// A temporary folder for the running test alone: named for the program, the
// process and the test, so that runs side by side never share one; emptied
// when taken.
#include <filesystem>
#include <string>

namespace hangar::test {

std::filesystem::path FreshTestFolder(const std::string& program);

}  // namespace hangar::test
