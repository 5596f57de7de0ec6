// Content errors, the settings file and the library of all scenes of a folder.
#include "platform/content.h"

#include <algorithm>

#include "platform/content_json.h"

namespace hangar {

// A settings error has no object, so it reads like: content/settings.json: field "volume": no such
// setting.
std::string ContentError::ToString() const {
  std::string text = file;
  if (!object.empty()) text += ": object \"" + object + "\"";
  if (!field.empty()) text += ": field \"" + field + "\"";
  return text + ": " + message;
}

// Derived from the optionals on each call, so it cannot disagree with them; a new optional part
// needs its own line here. Components add nothing to the set.
PartSet ObjectContent::parts() const {
  PartSet held;
  if (sprite) held = held | Part::Sprite;
  if (collider) held = held | Part::Collider;
  if (audio) held = held | Part::Audio;
  if (particles) held = held | Part::Particles;
  if (path) held = held | Part::Path;
  if (camera) held = held | Part::Camera;
  if (animation) held = held | Part::Animation;
  return held;
}

// ---------------------------------------------------------------- settings

std::variant<Settings, std::vector<ContentError>> Settings::Parse(const std::filesystem::path& file) {
  Settings settings;
  // Set before the early return below, so that lookups in empty settings can still name the file
  // they searched.
  settings.file_ = file.string();
  // Missing means nothing there at all: a link that leads nowhere is a fault, not empty settings.
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link is not "not found" and goes on to
  // ReadJsonFile, which refuses it. Other failures of this call are ignored for the same reason:
  // the read reports them.
  if (std::filesystem::symlink_status(file, ignored).type() == std::filesystem::file_type::not_found) return settings;

  std::vector<ContentError> errors;
  const auto document = content::ReadJsonFile(file, errors);
  if (document && !document->root().IsObject())
    errors.push_back({settings.file_, "", "", "expected an object of settings"});
  // Past this line the document is present, because ReadJsonFile returns nothing only after it has
  // added an error.
  if (!errors.empty()) return errors;

  content::Reader read(settings.file_, errors);
  // Goes through all the keys before giving up, so one run shows each bad setting. Keys are unique
  // here, since ReadJsonFile refuses duplicates.
  for (const content::Value& value : document->root()) {
    const std::string key(value.key());
    if (value.IsString()) {
      settings.values_[key] = std::string(value.text());
    } else if (value.IsNumber()) {
      // Integers are stored as double too, so Number is the lookup for both 3 and 3.5.
      settings.values_[key] = value.number();
    } else if (value.IsBool()) {
      settings.values_[key] = value.boolean();
    } else if (value.IsList()) {
      std::vector<std::string> list;
      // StringList reports its own error, so a bad list needs no second one here.
      if (read.StringList(value, key, list)) settings.values_[key] = std::move(list);
    } else {
      read.Error(key, "expected a string, a number, true or false, or a list of strings");
    }
  }
  if (!errors.empty()) return errors;
  return settings;
}

// The words in kHeld follow the order of the alternatives in Settings::Value, because index()
// picks from them: a key holding true has index 2, so Number on it says "expected a number, found
// true or false". Reordering the variant means reordering kHeld.
template <class T>
std::variant<T, ContentError> Settings::Lookup(std::string_view key, std::string_view kind) const {
  auto it = values_.find(key);
  if (it == values_.end()) return ContentError{file_, "", std::string(key), "no such setting"};
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  static constexpr std::string_view kHeld[] = {"a string", "a number", "true or false", "a list of strings"};
  return ContentError{file_, "", std::string(key),
                      "expected " + std::string(kind) + ", found " + std::string(kHeld[it->second.index()])};
}

// True whatever the type of the value, so a typed lookup after it can still return an error.
bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::variant<std::string, ContentError> Settings::String(std::string_view key) const {
  return Lookup<std::string>(key, "a string");
}

std::variant<double, ContentError> Settings::Number(std::string_view key) const {
  return Lookup<double>(key, "a number");
}

std::variant<bool, ContentError> Settings::Bool(std::string_view key) const {
  return Lookup<bool>(key, "true or false");
}

std::variant<std::vector<std::string>, ContentError> Settings::StringList(std::string_view key) const {
  return Lookup<std::vector<std::string>>(key, "a list of strings");
}

// ---------------------------------------------------------------- library

std::variant<ContentLibrary, std::vector<ContentError>> ContentLibrary::Load(const std::filesystem::path& contentDir,
                                                                             const ComponentRegistry& registry) {
  ContentLibrary library;
  std::vector<ContentError> errors;

  // Faults here do not stop the load: the scenes are still parsed, against empty settings, so that
  // their errors are collected in the same run.
  auto settings = Settings::Parse(contentDir / "settings.json");
  if (auto* faults = std::get_if<std::vector<ContentError>>(&settings))
    errors.insert(errors.end(), faults->begin(), faults->end());
  else
    library.settings_ = std::move(std::get<Settings>(settings));

  const std::filesystem::path scenesDir = contentDir / "scenes";
  std::error_code failure;
  std::vector<std::filesystem::path> files;
  // Every *.json entry is a scene file; what is not a regular file is refused when it is read.
  for (const auto& entry : std::filesystem::directory_iterator(scenesDir, failure))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // On failure the iterator equals the end and the loop above adds nothing. A folder that cannot
  // be opened is therefore an error, while an empty one gives a library without scenes.
  if (failure) errors.push_back({scenesDir.string(), "", "", "cannot read the folder: " + failure.message()});
  // Directory order is unspecified; sorting fixes the order of the errors and which of two scenes
  // with the same build index counts as the first.
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    auto parsed = ParseScene(file, registry, library.settings_);
    if (auto* faults = std::get_if<std::vector<ContentError>>(&parsed)) {
      errors.insert(errors.end(), faults->begin(), faults->end());
      continue;
    }
    SceneContent& scene = std::get<SceneContent>(parsed);
    // The scene already in the library stays and the later file gets the error, which names both
    // paths.
    if (const SceneContent* other = library.Scene(scene.buildIndex)) {
      errors.push_back(
          {scene.path, "", "", "build index " + std::to_string(scene.buildIndex) + " is also " + other->path});
      continue;
    }
    const int index = scene.buildIndex;
    library.scenes_.emplace(index, std::move(scene));
  }
  // All or nothing: a single fault in the settings or in one scene withholds the whole library.
  if (!errors.empty()) return errors;
  return library;
}

// The pointer reaches into scenes_, so it is good only as long as the library's map holds the
// scene.
const SceneContent* ContentLibrary::Scene(int buildIndex) const {
  auto it = scenes_.find(buildIndex);
  return it == scenes_.end() ? nullptr : &it->second;
}

// Ascending, because the map is ordered by build index.
std::vector<int> ContentLibrary::BuildIndices() const {
  std::vector<int> indices;
  for (const auto& [index, scene] : scenes_) indices.push_back(index);
  return indices;
}

}  // namespace hangar
