#pragma once
// Scene content: one JSON file per build index (content/scenes/<index>-<slug>.json)
// and the free settings file (content/settings.json). Files are parsed and checked
// once, at start-up, into the plain structs below; loading a scene then only copies
// them into the world. The format is described in docs/content-format.md.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/art.h"
#include "platform/class_info.h"
#include "platform/parts.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace hangar {

// One fault in a content file. Empty parts are left out of ToString:
// content/scenes/4-molding.json: object "balti1": field "sprite.color": expected 4 numbers
struct ContentError {
  std::string file;
  std::string object;
  std::string field;
  std::string message;
  std::string ToString() const;
};

// Lookups in content/settings.json: a flat object of strings, numbers, bools and string lists.
class Settings {
 public:
  using Value = std::variant<std::string, double, bool, std::vector<std::string>>;

  // A missing file gives empty settings; every lookup then names the missing key.
  static std::variant<Settings, std::vector<ContentError>> Parse(const std::filesystem::path& file);

  bool Has(std::string_view key) const;
  // The value, or an error naming the key when it is missing or of another type.
  std::variant<std::string, ContentError> String(std::string_view key) const;
  std::variant<double, ContentError> Number(std::string_view key) const;
  std::variant<bool, ContentError> Bool(std::string_view key) const;
  std::variant<std::vector<std::string>, ContentError> StringList(std::string_view key) const;

 private:
  template <class T>
  std::variant<T, ContentError> Lookup(std::string_view key, std::string_view kind) const;
  std::string file_;
  std::map<std::string, Value, std::less<>> values_;
};

// ---- A parsed scene: plain data, ready to be copied into a world.

struct AudioContent {
  ClipDescription clip;
  bool loop = false;
  bool playOnAwake = false;
};

struct ParticlesContent {
  Color startColor = Color::White();
  int count = 24;
  float speed = 2;
  double duration = 1;
  bool loop = false;
  bool playOnAwake = false;
  int sortingOrder = 0;
};

struct FieldContent {
  const FieldEntry* entry = nullptr;
  FieldValue value;
  int objectIndex = -1;  // Object fields: index of the referenced object in SceneContent::objects
};

struct ComponentContent {
  const ClassInfo* info = nullptr;
  std::vector<FieldContent> fields;  // in file order
};

struct ObjectContent {
  std::string name;
  int parent = -1;  // index into SceneContent::objects (always earlier); -1: top level
  Vec3 position, rotation, scale{1, 1, 1};
  bool active = true;
  bool survive = false;
  std::optional<Sprite> sprite;
  std::optional<SpriteAnimation> animation;
  std::optional<BoxCollider> collider;
  std::optional<AudioContent> audio;
  std::optional<ParticlesContent> particles;
  std::optional<Camera> camera;
  std::optional<Path> path;
  std::vector<ComponentContent> components;
  PartSet parts() const;  // the parts above that the object carries
};

struct SceneContent {
  int buildIndex = -1;
  std::string name;  // the slug of the file name
  std::string path;  // the file, as given to the parser
  std::map<std::string, std::shared_ptr<const Art>, std::less<>> art;
  std::vector<ObjectContent> objects;  // in file order
  // Index of the first object with this name; -1 when there is none.
  int Find(std::string_view objectName) const;
};

// Parses and checks one scene file against the registry's classes; a field value
// {"setting": "<key>"} takes the value of that key from `settings`. Collects every
// error of the file rather than stopping at the first.
std::variant<SceneContent, std::vector<ContentError>> ParseScene(const std::filesystem::path& file,
                                                                 const ComponentRegistry& registry,
                                                                 const Settings& settings = Settings());

// All scenes of a content folder (<dir>/scenes/*.json) and its settings, parsed once,
// the settings first so that the scenes can take values from them.
class ContentLibrary {
 public:
  static std::variant<ContentLibrary, std::vector<ContentError>> Load(const std::filesystem::path& contentDir,
                                                                      const ComponentRegistry& registry);
  const SceneContent* Scene(int buildIndex) const;
  std::vector<int> BuildIndices() const;
  const Settings& settings() const { return settings_; }

 private:
  std::map<int, SceneContent> scenes_;
  Settings settings_;
};

// Creates the scene's objects in the world, in file order (name, parent, transform,
// flags, parts), then their components with every field set (object fields point at
// the objects just created), then wakes them, so Awake sees the whole scene. Last,
// on objects still alive, animations marked play-on-start begin, and sounds and
// particle effects marked play-on-awake start where the object is active. Call it
// from the world's scene loader: World::LoadSceneNow holds back each component's
// Awake until the whole scene is attached.
void Instantiate(const SceneContent& scene, World& world);

// A scene loader for World::SetSceneLoader; the library must outlive the world's use of it.
World::SceneLoader MakeSceneLoader(const ContentLibrary& library);

}  // namespace hangar
