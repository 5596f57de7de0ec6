#pragma once
// One function per reader under fuzzing, shared by the libFuzzer programs
// (fuzz/<reader>_fuzz.cpp) and the test that replays saved inputs through the
// normal build (tests/fuzz_replay_test.cpp). Each takes any bytes; a broken
// promise of the reader traps.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/input_script.h"
#include "fuzz_input.h"
#include "platform/content.h"
#include "platform/prefs.h"
#include "session/app_context.h"
#include "session/game_classes.h"

namespace hangar::fuzz {

// The scene content reader: the bytes as a scene file, checked against the game's classes.
inline void SceneContent(const uint8_t* data, size_t size) {
  static const ComponentRegistry& registry = []() -> const ComponentRegistry& {
    static ComponentRegistry classes;
    RegisterGameClasses(classes);
    return classes;
  }();
  (void)ParseScene(WriteInput(data, size, "4-fuzz.json"), registry);
}

// The settings reader: the bytes as content/settings.json, then the lookups the game makes of it.
inline void SettingsFile(const uint8_t* data, size_t size) {
  const std::filesystem::path file = WriteInput(data, size, "settings.json");
  const auto parsed = Settings::Parse(file);
  const auto* settings = std::get_if<Settings>(&parsed);
  if (!settings) return;
  std::vector<std::string> errors;
  app::ReadAdSettings(*settings, file, errors);
  for (const char* key : {"storeAddress", "packageName", "bannerUnit", "rewardedUnit"}) (void)settings->String(key);
  (void)settings->StringList("interstitialUnits");
}

// The preference-store reader: the bytes as the store file. A damaged file is
// set aside and the store starts empty; a good one is read, written again with
// one key added, and read back the same.
inline void PrefsFile(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = Folder() / "profile";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  WriteInput(data, size, "profile/prefs.txt");
  bool damaged = false;
  PrefStore store(folder, app::kGameName, [&damaged](const std::string&) { damaged = true; });
  if (damaged) {
    if (!store.All().empty()) __builtin_trap();
    return;
  }
  PrefStore::Values expected = store.All();
  expected["fuzz.added"] = 7;
  if (!store.SetInt("fuzz.added", 7)) return;
  PrefStore again(folder, app::kGameName, [](const std::string&) { __builtin_trap(); });
  if (again.All() != expected) __builtin_trap();
}

// The input-script reader: the bytes as a script; what parses keeps its times in order.
inline void InputScript(const uint8_t* data, size_t size) {
  const auto parsed = app::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto* script = std::get_if<app::InputScript>(&parsed);
  if (!script) return;
  for (size_t i = 1; i < script->size(); ++i)
    if ((*script)[i].time < (*script)[i - 1].time) __builtin_trap();
}

}  // namespace hangar::fuzz
