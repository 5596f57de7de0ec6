/*
 * Runs scene and settings files through the content reader and checks either the objects that come
 * out or the exact faults reported. Two small component classes, Probe and the abstract ProbeBase,
 * are put in a registry that each load or parse is given. The reader answers with a variant,
 * either the result or a list of ContentError, so each test first settles which of the two it
 * holds. GoodScene loads a folder into a library, hooks a loader onto a world and inspects the
 * loaded scene. The other tests feed in broken files, from the fixtures or written to a temporary
 * folder, and compare file, object, field and message.
 */
#include "platform/content.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A component with one field of every type; Awake records what it could see.
class Probe : public Component {
  HANGAR_CLASS(Probe)
 public:
  int32_t count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Vec3 target;
  Color tint;
  // Holds a name and is looked up in a world on each Get, so it can be set before the object it
  // names has been created.
  ObjectRef other;
  std::vector<std::string> names;

  // This and the next two are results written by Awake. They are left out of the field table
  // below, so a scene file cannot set them.
  bool awoken = false;
  size_t objectsAtAwake = 0;
  bool otherHadProbeAtAwake = false;

  void Awake() override {
    awoken = true;
    objectsAtAwake = world().objectCount();
    // Stays false both when the reference finds nothing and when the object found has no Probe
    // yet, so true proves that the other object and its component came first.
    if (Object* o = other.Get(world())) otherHadProbeAtAwake = o->Get<Probe>() != nullptr;
  }
};
// The table decides which members a scene can set; a member not listed is reported as an unknown
// field even though the class has it.
HANGAR_CLASS_INFO(Probe, .steps = {},
                  .fields = {HANGAR_FIELD(Probe, count), HANGAR_FIELD(Probe, speed), HANGAR_FIELD(Probe, flag),
                             HANGAR_FIELD(Probe, label), HANGAR_FIELD(Probe, offset), HANGAR_FIELD(Probe, target),
                             HANGAR_FIELD(Probe, tint), HANGAR_FIELD(Probe, other), HANGAR_FIELD(Probe, names)},
                  .uses = {});

// The pure virtual Poke makes this class impossible to create. It is registered all the same, so
// that a scene naming it gets the fault for an abstract class and not the one for an unknown
// class.
class ProbeBase : public Component {
  HANGAR_CLASS(ProbeBase)
 public:
  virtual void Poke() = 0;
};
HANGAR_CLASS_INFO(ProbeBase, .steps = {}, .fields = {}, .uses = {});

const fs::path kFixtures = fs::path(HANGAR_TEST_FIXTURES) / "content";

// Builds a new registry on each call, so no test can affect the classes another one sees.
ComponentRegistry TestRegistry() {
  ComponentRegistry registry;
  registry.Add<Probe>();
  registry.Add<ProbeBase>();
  return registry;
}

// One fault per line, used as the text of failed assertions so that an unexpected fault shows
// itself.
std::string Describe(const std::vector<ContentError>& errors) {
  std::string text;
  for (const ContentError& e : errors) text += e.ToString() + "\n";
  return text;
}

// A file that parses gives an empty list, so a caller expecting one fault fails on the count and
// not on a wrong variant access. No settings are passed, so fields that take their value from a
// setting need a direct call of ParseScene.
std::vector<ContentError> ErrorsOf(const fs::path& file) {
  auto parsed = ParseScene(file, TestRegistry());
  if (auto* errors = std::get_if<std::vector<ContentError>>(&parsed)) return *errors;
  return {};
}

// Loads the good folder and then its scene with build index 4 before each test. The library is
// declared before the world and so is destroyed after it, which keeps it alive for the loader.
class GoodScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = ContentLibrary::Load(kFixtures / "good", registry_);
    if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) FAIL() << Describe(*errors);
    // Moves the library out of the variant, which is local to SetUp, into a member that lasts for
    // the whole test.
    library_ = std::make_unique<ContentLibrary>(std::move(std::get<ContentLibrary>(loaded)));
    // Set before the scene is loaded, because sounds that play on awake are reported during the
    // load. Each event is stored as its kind's word, a space and its text, for example "sound
    // music play".
    world_.SetEventSink([this](double, EventKind kind, const std::string& text) {
      events_.push_back(std::string(EventWord(kind)) + " " + text);
    });
    world_.SetSceneLoader(MakeSceneLoader(*library_));
    ASSERT_TRUE(world_.LoadSceneNow(4));
  }

  // When two objects share a name this gives the first one in the file. The second balti1 is
  // therefore reached as the last entry of Objects().
  Object& Named(std::string_view name) {
    Object* object = world_.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  ComponentRegistry registry_ = TestRegistry();
  std::unique_ptr<ContentLibrary> library_;
  World world_;
  std::vector<std::string> events_;
};

TEST_F(GoodScene, CreatesObjectsInFileOrderWithParentsAndLocalTransforms) {
  std::vector<std::string> names;
  // The list keeps both objects called balti1 as separate entries: order and count come from the
  // file, and a repeated name is no fault.
  for (Object* o : world_.Objects()) names.push_back(o->name());
  EXPECT_THAT(names, ElementsAre("scene1", "moulds", "balti1", "hidden", "label", "music", "burst", "Main Camera",
                                 "path1", "balti1"));

  Object& balti = Named("balti1");
  EXPECT_EQ(balti.parent(), &Named("moulds"));
  EXPECT_EQ(balti.localPosition(), (Vec3{0.5f, -1, 3}));
  EXPECT_EQ(balti.localEuler(), (Vec3{0, 0, 90}));
  EXPECT_EQ(balti.localScale(), (Vec3{1.5f, 0.5f, 1}));  // an omitted z keeps the default 1
  // The file gives local values: the parent at (1, 2) scaled by 2 places the child at (2, 0).
  const Vec3 world = balti.WorldPosition();
  // Worked out: x is 1 + 2 * 0.5 = 2 and y is 2 + 2 * -1 = 0.
  EXPECT_FLOAT_EQ(world.x, 2);
  EXPECT_FLOAT_EQ(world.y, 0);
  EXPECT_FLOAT_EQ(world.z, 3);

  EXPECT_FALSE(Named("hidden").activeSelf());
  EXPECT_TRUE(Named("music").survivesLoads());
  EXPECT_FALSE(Named("burst").survivesLoads());
  // The last object is the second balti1. Its own position shows that it was not merged with the
  // first.
  EXPECT_EQ(world_.Objects().back()->localPosition(), (Vec3{9, 9, 0}));
}

TEST_F(GoodScene, PartsCarryTheirContent) {
  const Sprite* sprite = Named("balti1").sprite();
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->art, nullptr);
  // The order matters because frames are chosen by index: frame 1 below is "walk1", while sorting
  // by name would make it "stand".
  EXPECT_THAT(sprite->art->frameNames, ElementsAre("stand", "walk1", "jump"));  // file order, not sorted
  EXPECT_EQ(sprite->frame, 1);
  EXPECT_EQ(sprite->color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(sprite->sortingOrder, 5);
  EXPECT_FLOAT_EQ(sprite->fillAmount, 0.25f);

  const Shape& rect = sprite->art->frames.at("stand").shapes.at(0);
  EXPECT_EQ(rect.kind, Shape::Kind::Rect);
  EXPECT_EQ(rect.size, (Vec2{1, 1.2f}));
  EXPECT_FLOAT_EQ(rect.cornerRadius, 0.1f);
  EXPECT_EQ(rect.outline, (Color{0, 0, 0, 1}));
  const auto& jump = sprite->art->frames.at("jump").shapes;
  ASSERT_EQ(jump.size(), 2u);
  EXPECT_EQ(jump[0].kind, Shape::Kind::Polygon);
  EXPECT_EQ(jump[0].points.size(), 3u);
  EXPECT_EQ(jump[1].kind, Shape::Kind::Line);
  EXPECT_FLOAT_EQ(jump[1].outlineWidth, 0.1f);

  const Sprite* label = Named("label").sprite();
  // Checks both pointers at once and stops the test if either is null, since the next lines go
  // through them.
  ASSERT_TRUE(label && label->art);
  EXPECT_THAT(label->art->frameNames, ElementsAre("default"));
  const Shape& text = label->art->frames.at("default").shapes.at(0);
  EXPECT_EQ(text.kind, Shape::Kind::Text);
  EXPECT_EQ(text.text, "Play");
  // For a text shape, size.y holds the height of the letters.
  EXPECT_FLOAT_EQ(text.size.y, 0.5f);

  const SpriteAnimation* animation = Named("balti1").animation();
  ASSERT_NE(animation, nullptr);
  // These are indices into the art's frame names, so the animation runs through "walk1" and
  // "jump".
  EXPECT_THAT(animation->frames, ElementsAre(1, 2));
  EXPECT_FLOAT_EQ(animation->framesPerSecond, 12);

  const BoxCollider* collider = Named("balti1").collider();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->size, (Vec3{2, 3, 0.2f}));
  EXPECT_EQ(collider->center, (Vec3{0.1f, 0.2f, 0.3f}));
  // A collider that is switched off in the file is still created, with its size and centre filled
  // in.
  EXPECT_FALSE(collider->enabled);

  const AudioSource* audio = Named("music").audio();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->clip.kind, ClipDescription::Kind::Chirp);
  EXPECT_FLOAT_EQ(audio->clip.frequency, 300);
  EXPECT_FLOAT_EQ(audio->clip.endFrequency, 600);
  EXPECT_FLOAT_EQ(audio->clip.volume, 0.4f);
  EXPECT_DOUBLE_EQ(audio->clip.length, 1.5);
  EXPECT_TRUE(audio->loop);

  const ParticleEffect* particles = Named("burst").particles();
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->startColor, (Color{1, 0.8f, 0, 1}));
  EXPECT_EQ(particles->count, 40);
  EXPECT_FLOAT_EQ(particles->speed, 3);
  EXPECT_DOUBLE_EQ(particles->duration, 0.5);
  EXPECT_EQ(particles->sortingOrder, 7);

  EXPECT_EQ(world_.MainCamera(), &Named("Main Camera"));
  EXPECT_FLOAT_EQ(Named("Main Camera").camera()->halfHeight, 6);
  ASSERT_NE(Named("path1").path(), nullptr);
  EXPECT_THAT(Named("path1").path()->points, ElementsAre(Vec3{0, 0, 0}, Vec3{1, 1, 1}, Vec3{2, 0, 0}));
}

TEST_F(GoodScene, SetsComponentFieldsAndResolvesObjectReferences) {
  const Probe* probe = Named("scene1").Get<Probe>();
  ASSERT_NE(probe, nullptr);
  // The smallest 32-bit integer here and the largest on balti1 below show that both ends of the
  // range are accepted.
  EXPECT_EQ(probe->count, std::numeric_limits<int32_t>::min());
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->label, "hello");
  EXPECT_EQ(probe->offset, (Vec2{1, 2}));
  EXPECT_EQ(probe->target, (Vec3{1, 2, 0}));
  EXPECT_EQ(probe->tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_THAT(probe->names, ElementsAre("a", "b"));
  // Two objects are named "balti1": a reference means the first in the file.
  EXPECT_EQ(probe->other.name, "balti1");
  EXPECT_EQ(probe->other.Get(world_), &Named("balti1"));

  const Probe* back = Named("balti1").Get<Probe>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->count, std::numeric_limits<int32_t>::max());
  // This reference points back to an earlier object while scene1's points forward, so the order in
  // the file does not limit references. A parent, by contrast, has to come earlier.
  EXPECT_EQ(back->other.Get(world_), &Named("scene1"));
}

TEST_F(GoodScene, AwakeRunsOnceTheWholeSceneExists) {
  const Probe* first = Named("scene1").Get<Probe>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->awoken);
  // Ten is the whole scene, the same number of names as in the file order test, although scene1 is
  // the first object created.
  EXPECT_EQ(first->objectsAtAwake, 10u);
  // Its reference points at an object later in the file whose component was already attached.
  EXPECT_TRUE(first->otherHadProbeAtAwake);
}

TEST_F(GoodScene, PlaysOnAwakeOnActiveObjectsAndAnimatesFramesThatPlayOnStart) {
  EXPECT_THAT(events_, ::testing::Contains("sound music play"));
  // The object called hidden is inactive, so its sound must stay silent during the load.
  EXPECT_THAT(events_, ::testing::Not(::testing::Contains("sound hidden play")));
  EXPECT_THAT(events_, ::testing::Not(::testing::Contains(HasSubstr("particles burst"))));

  // At 12 frames a second, 0.1 s is 1.2 animation frames, so entry 1 of {1, 2} is showing, which
  // is sprite frame 2.
  for (int i = 0; i < 6; ++i) world_.Frame(1.0 / 60);  // 0.1 s at 12 fps: the second animation frame
  EXPECT_EQ(Named("balti1").sprite()->frame, 2);
}

TEST_F(GoodScene, LoaderRefusesABuildIndexWithoutAScene) {
  EXPECT_THAT(library_->BuildIndices(), ElementsAre(4));
  EXPECT_EQ(library_->Scene(4)->name, "good");
  // A missing scene is an ordinary false from the load, not an exception.
  EXPECT_FALSE(world_.LoadSceneNow(5));
}

TEST_F(GoodScene, SettingsGiveValuesOrErrorsNamingTheKey) {
  // Each getter returns a variant of the value or a ContentError, so asking for a missing key or
  // the wrong type does not throw by itself.
  const Settings& settings = library_->settings();
  EXPECT_EQ(std::get<std::string>(settings.String("storeAddress")), "https://store.example/little-hangar");
  EXPECT_DOUBLE_EQ(std::get<double>(settings.Number("bannerHeight")), 0.75);
  EXPECT_THAT(std::get<std::vector<std::string>>(settings.StringList("interstitialUnits")),
              ElementsAre("unit-a", "unit-b"));

  // Built as a path and turned into a string, because the errors print the file in that form.
  const std::string file = (kFixtures / "good" / "settings.json").string();
  auto missing = settings.String("packageId");
  ASSERT_TRUE(std::holds_alternative<ContentError>(missing));
  // A settings fault names no object, so the text goes straight from the file to the field.
  EXPECT_EQ(std::get<ContentError>(missing).ToString(), file + ": field \"packageId\": no such setting");
  auto wrongType = settings.Number("storeAddress");
  ASSERT_TRUE(std::holds_alternative<ContentError>(wrongType));
  EXPECT_EQ(std::get<ContentError>(wrongType).ToString(),
            file + ": field \"storeAddress\": expected a number, found a string");
}

// One broken file and the fault expected from it. The first three strings after the file name's
// own checks are compared whole, except message, which need only occur in the real one.
struct BrokenCase {
  const char* file;
  const char* object;
  const char* field;
  const char* message;  // a part of the message
};

// The file in `folder` gives exactly one fault, naming the file, the object and the field.
void ExpectTheOneFault(const fs::path& folder, const BrokenCase& c) {
  // Adds the file name to any failure, since the same lines serve every case.
  SCOPED_TRACE(c.file);
  const fs::path file = folder / c.file;
  const std::vector<ContentError> errors = ErrorsOf(file);
  // A failed ASSERT returns from this helper only, so the caller's loop still goes on to the
  // remaining files.
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].file, file.string());
  EXPECT_EQ(errors[0].object, c.object);
  EXPECT_EQ(errors[0].field, c.field);
  EXPECT_THAT(errors[0].message, HasSubstr(c.message));
  // Holds for large input too: a label of 2000 bytes is reported by its length, not by its text.
  EXPECT_LT(errors[0].message.size(), 200u) << "a message never shows a whole value";
}

TEST(BrokenScene, EachFaultNamesTheFileTheObjectAndTheField) {
  // In a file name the number before the dash is the build index and the rest is the scene's name,
  // which a "scene" key must match. Faults in a component's fields are named Class.field, while
  // those in the component entry itself go by position, as in components[0].class.
  const BrokenCase cases[] = {
      {"1-bad-json.json", "", "", "line 4, column 5"},
      {"1-unknown-class.json", "door", "components[0].class", "unknown class \"Nope\""},
      {"1-abstract-class.json", "door", "components[0].class", "abstract"},
      {"1-unknown-field.json", "door", "Probe.colour", "no field \"colour\""},
      {"1-wrong-field-type.json", "door", "Probe.count", "expected an integer"},
      {"1-int-out-of-range.json", "door", "Probe.count", "out of the 32-bit range"},
      {"1-object-field-type.json", "door", "Probe.other", "expected the name of an object"},
      {"1-unknown-reference.json", "door", "Probe.other", "no object \"nobody\" in this scene"},
      {"1-unknown-parent.json", "child", "parent", "no object \"ghost\" earlier in the file"},
      {"1-unknown-frame.json", "balti1", "sprite.frame", "no frame \"jump\""},
      {"1-unknown-art.json", "balti1", "sprite.art", "unknown art \"ghost\""},  // and nothing about its animation
      {"1-missing-name.json", "objects[1]", "name", "needs a non-empty string name"},
      {"1-short-colour.json", "door", "sprite.color", "expected 4 numbers"},
      {"1-survive-child.json", "leaf", "survive", "only a top-level object"},
      {"1-wrong-scene-name.json", "", "scene", "does not match the file name's \"wrong-scene-name\""},
      {"no-index.json", "", "", "<build index>-<name>.json"},
  };
  for (const BrokenCase& c : cases) ExpectTheOneFault(kFixtures / "broken", c);
}

// Inputs that once crashed, hung or fooled the reader; the fuzz targets start from the same files.
const fs::path kSeeds = fs::path(HANGAR_TEST_FIXTURES) / "fuzz-seeds";

TEST(BrokenScene, InputsBeyondTheFormatsLimitsAreRefusedNamingTheField) {
  // The numbers fail at different stages. 1e400 is too large for a double, so the JSON reader
  // itself stops and no object can be named. 1e39 and 3.5e38 fit a double but exceed the largest
  // float, about 3.4e38, and are caught when the field is read. Others, such as a height of 50,
  // are plain numbers outside the range set for their field.
  const BrokenCase cases[] = {
      {"0-number-beyond-double.json", "", "", "invalid JSON: number overflow parsing '1e400' at line 1, column"},
      {"0-deep-nesting.json", "", "", "invalid JSON: nested deeper than 32 levels"},
      {"0-long-text.json", "sign", "sprite.shapes[0].text", "a label has at most 100 bytes, this one 2000"},
      {"0-tall-text.json", "sign", "sprite.shapes[0].height", "expected a number from 0 to 10, found 50"},
      {"0-particle-count.json", "burst", "particles.count", "expected a count from 0 to 500"},
      {"0-particle-speed.json", "burst", "particles.speed", "expected a number from 0 to 100, found 1e+39"},
      {"0-colour-beyond-one.json", "lamp", "sprite.color", "expected 4 numbers from 0 to 1, found [5,-3,1,1]"},
      {"0-colour-bytes.json", "lamp", "sprite.shapes[0].fill", "expected 4 numbers from 0 to 1, found [255,128,0,255]"},
      {"0-position-beyond-float.json", "far", "position", "expected 2 or 3 numbers in the float range, found [1e+39,0]"},
      {"0-scale-beyond-float.json", "huge", "scale", "in the float range, found [3.5e+38,1,1]"},
      {"0-size-beyond-bound.json", "wide", "sprite.shapes[0].rect.size", "a width and a height from 0 to 1000"},
      {"0-field-beyond-float.json", "probe", "Probe.speed", "1e+39 is out of the float range"},
      {"0-duplicate-key.json", "twice", "position", "the key is given twice in one object"},
      {"0-cut-inside-a-character.json", "cut", "position", "expected 2 or 3 numbers, found \"a\u00e9\u00e9"},
  };
  for (const BrokenCase& c : cases) ExpectTheOneFault(kSeeds / "scene", c);
}

TEST(BrokenScene, WhatIsNotARegularFileIsRefused) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folders.
  const fs::path folder = fs::temp_directory_path() / ("content_test-files-" + std::to_string(::getpid()));
  fs::create_directories(folder / "scenes");
  // The link points to itself, so following it never reaches a file and the system reports too
  // many levels of links.
  fs::create_symlink("0-loop.json", folder / "scenes" / "0-loop.json");
  fs::create_directory(folder / "scenes" / "1-folder.json");
  // Opening a FIFO for reading normally waits until someone writes to it. The reader must notice
  // what kind of file it is, or this test would hang and not fail.
  ASSERT_EQ(::mkfifo((folder / "scenes" / "2-fifo.json").c_str(), 0644), 0);
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"0-loop.json", "cannot read the file: Too many levels of symbolic links"},
      {"1-folder.json", "not a regular file"},
      {"2-fifo.json", "not a regular file"},
  };
  for (const auto& c : cases) {
    const std::vector<ContentError> errors = ErrorsOf(folder / "scenes" / c.file);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_THAT(errors[0].message, HasSubstr(c.message)) << c.file;
  }
  // The library reports each of them, and a settings file that is not a file, without waiting or throwing.
  ASSERT_EQ(::mkfifo((folder / "settings.json").c_str(), 0644), 0);
  auto loaded = ContentLibrary::Load(folder, TestRegistry());
  ASSERT_TRUE(std::holds_alternative<std::vector<ContentError>>(loaded));
  // Three scene files and the settings file give one fault each: the first bad file does not end
  // the load.
  EXPECT_EQ(std::get<std::vector<ContentError>>(loaded).size(), 4u) << Describe(std::get<std::vector<ContentError>>(loaded));
  // The FIFO is replaced by a folder of the same name to try the other kind of non-file on the
  // settings reader.
  fs::remove(folder / "settings.json");
  fs::create_directory(folder / "settings.json");
  EXPECT_THAT(Describe(std::get<std::vector<ContentError>>(Settings::Parse(folder / "settings.json"))),
              HasSubstr("settings.json: not a regular file"));
  fs::remove_all(folder);
}

TEST(BrokenSettings, EachFaultNamesTheFileAndTheKey) {
  // No column for an object here, as settings are a flat set of keys. Faults of the JSON text as a
  // whole name no field either.
  const struct {
    const char* file;
    const char* field;
    const char* message;
  } cases[] = {
      {"number-beyond-double.json", "", "invalid JSON: number overflow parsing '1e400' at line 1, column"},
      {"duplicate-key.json", "bannerUnit", "the key is given twice in one object"},
      {"deep-nesting.json", "", "invalid JSON: nested deeper than 32 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto parsed = Settings::Parse(kSeeds / "settings" / c.file);
    ASSERT_TRUE(std::holds_alternative<std::vector<ContentError>>(parsed));
    const auto& errors = std::get<std::vector<ContentError>>(parsed);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_THAT(errors[0].message, HasSubstr(c.message));
  }
}

// A key given twice is found however many keys its object has, each time it comes again,
// named by its way from the root (a list's values by their index).
TEST(BrokenScene, AKeyGivenTwiceIsFoundInObjectsOfFewAndOfManyKeys) {
  const fs::path folder = fs::temp_directory_path() / ("content_test-keys-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // In the last case the name a3 appears three times in all and must give two faults, one for each
  // repeat, with a39's fault between them.
  const struct {
    int keys;                      // distinct art names before the repeats
    std::vector<int> repeated;     // the names given again at the end, in order
  } cases[] = {{2, {0}}, {16, {15}}, {17, {0}}, {40, {3, 39, 3}}};
  for (const auto& c : cases) {
    std::string art;
    // Appends one art entry, with a comma before it unless it is the first. For i = 0 the text is
    // "a0": {"frames": {"idle": []}}, so the entries differ in nothing but their names.
    const auto add = [&](int i) {
      art += (art.empty() ? "" : ", ") + (R"("a)" + std::to_string(i) + R"(": {"frames": {"idle": []}})");
    };
    for (int i = 0; i < c.keys; ++i) add(i);
    for (int i : c.repeated) add(i);
    const fs::path file = folder / "0-keys.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is parsed. Opening it also clears the text of the previous case.
    std::ofstream(file) << R"({"art": {)" << art
                        << R"(}, "objects": [{"name": "x"}, {"name": "y", "position": [1, 0], "position": [2, 0]}]})";
    const std::vector<ContentError> errors = ErrorsOf(file);
    // One fault per repeated name plus one for the second "position" of object y, which every case
    // contains. For the last case that is 3 + 1 = 4.
    ASSERT_EQ(errors.size(), c.repeated.size() + 1) << c.keys << " keys: " << Describe(errors);
    for (size_t i = 0; i < c.repeated.size(); ++i) {
      EXPECT_EQ(errors[i].field, "art.a" + std::to_string(c.repeated[i])) << c.keys << " keys";
      EXPECT_EQ(errors[i].message, "the key is given twice in one object");
    }
    // The objects come after the art in the file, so their fault is the last one. It names the
    // object and gives the field relative to it, unlike the art faults, whose way starts at the
    // root.
    EXPECT_EQ(errors.back().object, "y") << c.keys << " keys: " << Describe(errors);
    EXPECT_EQ(errors.back().field, "position");
  }
  fs::remove_all(folder);
}

TEST(BrokenScene, ReportsEveryFaultOfAFileTogether) {
  const fs::path file = kFixtures / "broken" / "2-several.json";
  const std::vector<ContentError> errors = ErrorsOf(file);
  ASSERT_EQ(errors.size(), 3u) << Describe(errors);
  // The key is misspelt in the fixture itself and is quoted back as it stands there.
  EXPECT_EQ(errors[0].ToString(), file.string() + ": object \"a\": field \"postion\": unknown key");
  EXPECT_EQ(errors[1].ToString(),
            file.string() + ": object \"b\": field \"active\": expected true or false, found \"yes\"");
  // An unknown reference is reported together with the faults of form in a and b, so those two do
  // not stop references from being checked.
  EXPECT_EQ(errors[2].ToString(),
            file.string() + ": object \"c\": field \"Probe.other\": no object \"nobody\" in this scene");
}

TEST(SettingValues, FieldsTakeTheirValueFromTheSettingsFile) {
  auto loaded = ContentLibrary::Load(kFixtures / "settings", TestRegistry());
  if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) FAIL() << Describe(*errors);
  // Refers into the variant above, which therefore has to stay alive as long as the world uses the
  // loader.
  const ContentLibrary& library = std::get<ContentLibrary>(loaded);
  World world;
  world.SetSceneLoader(MakeSceneLoader(library));
  ASSERT_TRUE(world.LoadSceneNow(2));
  const Probe* probe = world.Find("shop")->Get<Probe>();
  ASSERT_NE(probe, nullptr);
  // The scene gives only setting keys for these fields. One string, one list, a whole number, a
  // fraction and a truth value cover each type that a setting can supply.
  EXPECT_EQ(probe->label, "https://store.example/little-hangar");
  EXPECT_THAT(probe->names, ElementsAre("unit-a", "unit-b"));
  EXPECT_EQ(probe->count, 3);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_TRUE(probe->flag);
}

TEST(SettingValues, AMissingKeyOrAValueThatDoesNotSuitTheFieldIsAFault) {
  auto parsedSettings = Settings::Parse(kFixtures / "settings" / "settings.json");
  ASSERT_TRUE(std::holds_alternative<Settings>(parsedSettings));
  const Settings& settings = std::get<Settings>(parsedSettings);
  // The file is valid in each case and only the link between field and setting is wrong: no such
  // key, a value of the wrong type, 2.5 for an integer, a field type that settings cannot fill, or
  // a malformed reference. When the setting's key is itself not a string, the fault lies one step
  // deeper, at Probe.label.setting.
  const struct {
    const char* fields;
    const char* field;
    const char* message;
  } cases[] = {
      {R"("label": {"setting": "packageId"})", "Probe.label", "setting \"packageId\": no such setting"},
      {R"("label": {"setting": "units"})", "Probe.label", "setting \"units\": expected a string, found a list of strings"},
      {R"("count": {"setting": "speed"})", "Probe.count", "setting \"speed\": expected a 32-bit integer, found 2.5"},
      {R"("flag": {"setting": "tries"})", "Probe.flag", "setting \"tries\": expected true or false, found a number"},
      {R"("offset": {"setting": "speed"})", "Probe.offset", "a setting can give only a String, StringList, Int"},
      {R"("label": {"setting": 5})", "Probe.label.setting", "expected a string"},
      {R"("label": {})", "Probe.label", "expected a value or {\"setting\": \"<key>\"}"},
  };
  const fs::path folder = fs::temp_directory_path() / ("content_test-settings-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "2-shop.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // Wraps the case's fields in the smallest scene with one Probe and overwrites the file of the
    // case before. The closing brackets must match those opened here.
    std::ofstream(file) << R"({"objects": [{"name": "shop", "components": [{"class": "Probe", "fields": {)" << c.fields
                        << "}}]}]}";
    // Passing the settings is what lets {"setting": ...} be looked up while the scene is parsed,
    // so these faults appear before any world exists.
    auto parsed = ParseScene(file, TestRegistry(), settings);
    ASSERT_TRUE(std::holds_alternative<std::vector<ContentError>>(parsed));
    const auto& errors = std::get<std::vector<ContentError>>(parsed);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, file.string());
    EXPECT_EQ(errors[0].object, "shop");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_THAT(errors[0].message, HasSubstr(c.message));
  }
  fs::remove_all(folder);
}

TEST(ContentLibraryLoad, CollectsFaultsOfAllFilesAndRefusesABuildIndexTwice) {
  auto loaded = ContentLibrary::Load(kFixtures / "duplicate", TestRegistry());
  ASSERT_TRUE(std::holds_alternative<std::vector<ContentError>>(loaded));
  const auto& errors = std::get<std::vector<ContentError>>(loaded);
  ASSERT_EQ(errors.size(), 2u) << Describe(errors);
  const fs::path scenes = kFixtures / "duplicate" / "scenes";
  // The file that comes second by name is the one at fault, and its message points to the first
  // that took index 3.
  EXPECT_EQ(errors[0].ToString(),
            (scenes / "3-second.json").string() + ": build index 3 is also " + (scenes / "3-first.json").string());
  // The broken file is still read after the index clash, so one load reports both faults.
  EXPECT_EQ(errors[1].file, (scenes / "5-broken.json").string());
  EXPECT_EQ(errors[1].field, "active");
}

}  // namespace
}  // namespace hangar
