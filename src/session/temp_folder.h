#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the owner goes away: the headless runner's default profile.
#include <filesystem>
#include <memory>
#include <string>

namespace hangar::app {

class TemporaryFolder {
 public:
  // nullptr (and the reason in `error`) when the folder cannot be made.
  static std::unique_ptr<TemporaryFolder> Create(std::string& error);
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TemporaryFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace hangar::app
