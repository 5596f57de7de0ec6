#pragma once
// One function per reader under fuzzing, shared by the libFuzzer programs
// (fuzz/<reader>_fuzz.cpp) and the test that replays saved inputs through the
// normal build (tests/fuzz_replay_test.cpp). Each takes any bytes; a broken
// promise of the reader traps.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/input_script.h"
#include "fuzz_input.h"
#include "platform/content.h"
#include "platform/content_json.h"
#include "platform/prefs.h"
#include "session/app_context.h"
#include "session/game_classes.h"

namespace hangar::fuzz {

// True when `value` is `library`'s value: the same kinds (an unsigned number is
// not a signed one, nor a whole number a fraction), the same numbers, strings and
// keys, in the same order.
inline bool SameAsLibrary(const content::Value& value, const nlohmann::ordered_json& library) {
  using Kind = content::Value::Kind;
  switch (value.kind()) {
    case Kind::Null: return library.is_null();
    case Kind::Bool: return library.is_boolean() && library.get<bool>() == value.boolean();
    case Kind::Unsigned: return library.is_number_unsigned() && library.get<uint64_t>() == value.unsignedNumber();
    case Kind::Integer:
      return library.is_number_integer() && !library.is_number_unsigned() && library.get<int64_t>() == value.integer();
    case Kind::Float:
      // Compared as bits: -0 is not 0.
      return library.is_number_float() && std::signbit(library.get<double>()) == std::signbit(value.number()) &&
             library.get<double>() == value.number();
    case Kind::String: return library.is_string() && library.get_ref<const std::string&>() == value.text();
    case Kind::List:
    case Kind::Object: {
      if (value.IsList() ? !library.is_array() : !library.is_object()) return false;
      if (library.size() != value.size()) return false;
      auto member = library.items().begin();
      for (const content::Value& item : value) {
        if (value.IsObject() && member.key() != item.key()) return false;
        if (!SameAsLibrary(item, member.value())) return false;
        ++member;
      }
      return true;
    }
  }
  return false;
}

// Levels of nested lists and objects in `library`'s value.
inline size_t Depth(const nlohmann::ordered_json& library) {
  size_t deepest = 0;
  if (library.is_structured())
    for (const auto& member : library) deepest = std::max(deepest, Depth(member));
  return deepest + (library.is_structured() ? 1 : 0);
}

// The content's JSON reader against the JSON library: what one reads the other
// reads, value for value, unless it nests deeper than content may or gives a
// key twice (the library keeps the last value, the reader refuses the file).
inline void JsonTree(const uint8_t* data, size_t size) {
  content::Document document;
  content::TreeFault fault;
  const bool read = content::ReadTree(std::vector<char>(data, data + size), content::kMaxJsonDepth, document, fault);
  const auto library = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (library.is_discarded()) {
    if (read) __builtin_trap();
    return;
  }
  if (read == (Depth(library) > content::kMaxJsonDepth)) __builtin_trap();
  if (read && fault.duplicates.empty() && !SameAsLibrary(document.root(), library)) __builtin_trap();
}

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
