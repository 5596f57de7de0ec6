// Parsing and checking of one scene file into SceneContent.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "platform/content.h"
#include "platform/content_json.h"
#include "platform/content_totals.h"

namespace hangar {
namespace {

using content::Indexed;
using content::Join;
using content::Value;

// Limits of the scene format (docs/content-format.md): what one frame can draw stays bounded.
constexpr size_t kMaxTextLength = 100;   // bytes of a text label
constexpr float kMaxTextHeight = 10;     // world units: the height of the view
constexpr float kMaxShapeSize = 1000;    // world units, for sizes, corner radii and outline widths
constexpr int32_t kMaxParticles = 500;   // dots of one burst
constexpr float kMaxParticleSpeed = 100; // world units per second

// An object field whose name is resolved once every object of the file is known.
struct PendingReference {
  // Indexes rather than pointers, because the vectors of objects, components and fields still grow
  // while the file is read, and growth would leave a pointer dangling.
  size_t object;
  size_t component;
  size_t field;
  std::string label;  // the referring object, for errors
  std::string path;   // the field, for errors
};

// Walks the JSON tree once and fills a SceneContent in place, then links the object fields whose
// targets may stand later in the file. A fault is recorded through read_ and parsing goes on where
// it can, so one run reports many faults; the scene is then only partly filled, and the caller
// must look at the error list before using it. Art is read before objects, and parents are linked
// during the walk. An instance serves one Parse call: firstByName_ and pending_ are not cleared.
class SceneParser {
 public:
  SceneParser(const std::filesystem::path& file, const ComponentRegistry& registry, const Settings& settings,
              std::vector<ContentError>& errors)
      : registry_(registry), settings_(settings), read_(file.string(), errors) {}

  // Expects scene.name to hold the name taken from the file name, or to be empty when that name
  // was malformed; the comparison with "scene" is then skipped.
  void Parse(const Value& root, SceneContent& scene) {
    scene_ = &scene;
    // Keys fails only when the value is not an object. An unknown key is reported but does not
    // stop the parsing, here and in the methods below.
    if (!read_.Keys(root, "", {"scene", "art", "objects"})) return;
    if (const Value* name = Reader::Member(root, "scene")) {
      std::string given;
      if (read_.String(*name, "scene", given) && !scene.name.empty() && given != scene.name)
        read_.Error("scene", "\"" + given + "\" does not match the file name's \"" + scene.name + "\"");
    }
    // Must come before the objects, wherever "art" stands in the file, because ParseSprite looks
    // names up in scene_->art.
    if (const Value* art = Reader::Member(root, "art")) ParseArtTable(*art);
    if (const Value* objects = Reader::Member(root, "objects")) {
      if (!objects->IsList()) {
        read_.Error("objects", "expected a list of objects");
        return;
      }
      // i is also the object's place in scene_->objects, since ParseObject appends exactly one
      // entry per call, even for a faulty object.
      size_t i = 0;
      for (const Value& object : *objects) ParseObject(object, i++);
    }
    read_.SetObject("");
    ResolveReferences();
  }

 private:
  using Reader = content::Reader;

  // ---- art

  void ParseArtTable(const Value& table) {
    if (!table.IsObject()) {
      read_.Error("art", "expected an object of named art");
      return;
    }
    for (const Value& entry : table) {
      const std::string_view name = entry.key();
      const std::string field = Join("art", name);
      if (!read_.Keys(entry, field, {"frames", "workingEnd"})) continue;
      const Value* frames = Reader::Member(entry, "frames");
      // An entry refused here is not stored, so a sprite that names it gets an "unknown art" error
      // as well.
      if (!frames || !frames->IsObject() || frames->empty()) {
        read_.Error(Join(field, "frames"), "expected an object of one or more named frames");
        continue;
      }
      // Shared ownership: sprites that name this art point to the same Art instead of each holding
      // its shapes.
      auto art = std::make_shared<Art>();
      for (const Value& shapes : *frames) {
        const std::string_view frameName = shapes.key();
        // The name list keeps the file's order while the shapes are stored under the name.
        // Repeated keys were refused when the file was read, so both hold the same set of names.
        art->frameNames.emplace_back(frameName);
        art->frames[std::string(frameName)] = ParseFrame(shapes, Join(Join(field, "frames"), frameName));
      }
      if (const Value* end = Reader::Member(entry, "workingEnd")) {
        // Read into a local first, so that a faulty point leaves workingEnd as it was.
        Vec2 point;
        if (read_.ReadVec2(*end, Join(field, "workingEnd"), point)) art->workingEnd = point;
      }
      // Stored even when some of its shapes had errors, which keeps sprites that use it from
      // reporting it as unknown too.
      scene_->art[std::string(name)] = std::move(art);
    }
  }

  // Returns an empty frame when the value is not a list, so the caller still stores something
  // under the frame's name.
  ArtFrame ParseFrame(const Value& shapes, const std::string& field) {
    ArtFrame frame;
    if (!shapes.IsList()) {
      read_.Error(field, "expected a list of shapes");
      return frame;
    }
    frame.shapes.reserve(shapes.size());
    size_t i = 0;
    for (const Value& shape : shapes) frame.shapes.push_back(ParseShape(shape, Indexed(field, i++)));
    return frame;
  }

  // The kind of a shape is given by which key it has, as in {"rect": {...}, "fill": ...}. After an
  // error the shape comes back with defaults or partly read; the recorded error keeps the scene
  // from being returned.
  Shape ParseShape(const Value& value, const std::string& field) {
    static constexpr std::pair<std::string_view, Shape::Kind> kKinds[] = {{"rect", Shape::Kind::Rect},
                                                                          {"ellipse", Shape::Kind::Ellipse},
                                                                          {"polygon", Shape::Kind::Polygon},
                                                                          {"line", Shape::Kind::Line},
                                                                          {"text", Shape::Kind::Text}};
    Shape shape;
    if (!value.IsObject()) {
      read_.TypeError(field, "a shape", value);
      return shape;
    }
    std::string_view kindKey;
    int kinds = 0;
    // Runs through the whole table instead of stopping at the first match, so that a shape with
    // both "rect" and "line" counts 2 and is refused.
    for (const auto& [key, kind] : kKinds)
      if (Reader::Member(value, key)) {
        kindKey = key;
        shape.kind = kind;
        ++kinds;
      }
    if (kinds != 1) {
      read_.Error(field, "a shape needs exactly one of \"rect\", \"ellipse\", \"polygon\", \"line\", \"text\"");
      return shape;
    }
    // Member cannot return null here, because the count of exactly one kind proves that the key is
    // present.
    const Value& body = *Reader::Member(value, kindKey);
    const std::string bodyField = Join(field, kindKey);
    switch (shape.kind) {
      case Shape::Kind::Rect:
      case Shape::Kind::Ellipse:
        // The result is ignored because the value is known to be an object; the call is made to
        // report stray keys, such as a "center" written beside "rect" instead of inside it.
        read_.Keys(value, field, {kindKey, "fill", "outline", "width"});
        // Only a rect may have a "radius". The break leaves just the switch, so the colours and
        // the width below are still checked when the body is not an object.
        if (shape.kind == Shape::Kind::Rect ? !read_.Keys(body, bodyField, {"center", "size", "radius"})
                                            : !read_.Keys(body, bodyField, {"center", "size"}))
          break;
        if (const Value* v = Reader::Member(body, "center")) read_.ReadVec2(*v, Join(bodyField, "center"), shape.center);
        if (const Value* v = Reader::Member(body, "size")) ReadSize(*v, Join(bodyField, "size"), shape.size);
        if (const Value* v = Reader::Member(body, "radius"))
          read_.FloatIn(*v, Join(bodyField, "radius"), 0, kMaxShapeSize, shape.cornerRadius);
        break;
      case Shape::Kind::Polygon:
        read_.Keys(value, field, {kindKey, "fill", "outline", "width"});
        ParsePoints(body, bodyField, 3, shape.points);
        break;
      case Shape::Kind::Line:
        read_.Keys(value, field, {kindKey, "outline", "width"});
        ParsePoints(body, bodyField, 2, shape.points);
        // A line accepts no "fill", so the outline is the only colour it can have.
        if (!Reader::Member(value, "outline")) read_.Error(Join(field, "outline"), "a line needs an outline colour");
        break;
      case Shape::Kind::Text:
        read_.Keys(value, field, {kindKey, "center", "height", "fill", "outline", "width"});
        // The limit counts bytes, not characters: 60 letters of two bytes each make 120 and are
        // refused.
        if (read_.String(body, bodyField, shape.text) && shape.text.size() > kMaxTextLength) {
          read_.Error(bodyField, "a label has at most " + std::to_string(kMaxTextLength) + " bytes, this one " +
                                     std::to_string(shape.text.size()));
          shape.text.clear();
        }
        if (const Value* v = Reader::Member(value, "center")) read_.ReadVec2(*v, Join(field, "center"), shape.center);
        // A text's height is kept in size.y; size.x is not set for this kind.
        if (const Value* v = Reader::Member(value, "height"))
          read_.FloatIn(*v, Join(field, "height"), 0, kMaxTextHeight, shape.size.y);
        break;
    }
    // Common to all kinds. Whether a key is permitted for the kind was checked in the switch, so
    // these lines only read what is there.
    if (const Value* v = Reader::Member(value, "fill")) read_.ReadColor(*v, Join(field, "fill"), shape.fill);
    if (const Value* v = Reader::Member(value, "outline")) read_.ReadColor(*v, Join(field, "outline"), shape.outline);
    if (const Value* v = Reader::Member(value, "width"))
      read_.FloatIn(*v, Join(field, "width"), 0, kMaxShapeSize, shape.outlineWidth);
    return shape;
  }

  // A width and a height, each from 0 to kMaxShapeSize.
  void ReadSize(const Value& value, const std::string& field, Vec2& out) {
    // The checks run on a local copy, so [2, -1] changes nothing in out, not even the valid width.
    // Zero is accepted for both numbers.
    Vec2 size;
    if (!read_.ReadVec2(value, field, size)) return;
    if (size.x < 0 || size.y < 0 || size.x > kMaxShapeSize || size.y > kMaxShapeSize) {
      // The cast makes the message say 1000; std::to_string of a float would print 1000.000000.
      read_.TypeError(field, "a width and a height from 0 to " + std::to_string(static_cast<int>(kMaxShapeSize)),
                      value);
      return;
    }
    out = size;
  }

  // Used for polygons (least 3) and lines (least 2). With too few points out is left untouched.
  void ParsePoints(const Value& value, const std::string& field, size_t least, std::vector<Vec2>& out) {
    if (!value.IsList() || value.size() < least) {
      read_.Error(field, "expected a list of at least " + std::to_string(least) + " points");
      return;
    }
    // Sized up front and filled by index, so a faulty point keeps its default and the points after
    // it stay at their file positions.
    out.resize(value.size());
    size_t i = 0;
    for (const Value& point : value) {
      read_.ReadVec2(point, Indexed(field, i), out[i]);
      ++i;
    }
  }

  // ---- objects

  void ParseObject(const Value& value, size_t index) {
    // Appended before any check, so that firstByName_ and pending_ can use the file index as the
    // index into scene_->objects. The reference stays valid to the end of the method because
    // nothing called from here appends another object.
    ObjectContent& object = scene_->objects.emplace_back();
    // The name is looked up before the keys are checked so that every error of this object carries
    // its label. The third object, if it has no usable name, is labelled "objects[2]".
    const Value* name = value.IsObject() ? Reader::Member(value, "name") : nullptr;
    const bool named = name && name->IsString() && !name->text().empty();
    label_ = named ? std::string(name->text()) : Indexed("objects", index);
    read_.SetObject(label_);
    // Reset for each object; otherwise bad art in one object would silence the "needs a sprite
    // with art" error of a later one.
    faultyArt_ = false;
    if (!read_.Keys(value, "",
                    {"name", "parent", "position", "rotation", "scale", "active", "survive", "sprite", "animation",
                     "collider", "audio", "particles", "camera", "path", "components"}))
      return;
    if (!named) read_.Error("name", "every object needs a non-empty string name");
    if (named) object.name = label_;

    if (const Value* v = Reader::Member(value, "parent")) {
      std::string parent;
      if (read_.String(*v, "parent", parent)) {
        // The map holds only objects already read in full, since an object adds its own name as
        // its last step. A parent therefore has a lower index than its child, and neither
        // self-parenting nor a cycle can arise. If "bench" is object 0, a later "parent": "bench"
        // stores 0.
        auto it = firstByName_.find(parent);
        if (it == firstByName_.end())
          read_.Error("parent", "no object \"" + parent + "\" earlier in the file");
        else
          object.parent = it->second;
      }
    }
    // ReadVec3 also takes two numbers and then keeps z, so [3, 4] sets x and y and leaves the
    // default depth.
    if (const Value* v = Reader::Member(value, "position")) read_.ReadVec3(*v, "position", object.position);
    if (const Value* v = Reader::Member(value, "rotation")) read_.ReadVec3(*v, "rotation", object.rotation);
    if (const Value* v = Reader::Member(value, "scale")) read_.ReadVec3(*v, "scale", object.scale);
    if (const Value* v = Reader::Member(value, "active")) read_.Bool(*v, "active", object.active);
    // Must follow the parent lookup, because the check needs object.parent.
    if (const Value* v = Reader::Member(value, "survive")) {
      if (read_.Bool(*v, "survive", object.survive) && object.survive && object.parent >= 0)
        read_.Error("survive", "only a top-level object can survive scene loads");
    }
    // The sprite must be read before the animation, which looks its frame names up in the sprite's
    // art and relies on faultyArt_.
    if (const Value* v = Reader::Member(value, "sprite")) ParseSprite(*v, object);
    if (const Value* v = Reader::Member(value, "animation")) ParseAnimation(*v, object);
    if (const Value* v = Reader::Member(value, "collider")) ParseCollider(*v, object);
    if (const Value* v = Reader::Member(value, "audio")) ParseAudio(*v, object);
    if (const Value* v = Reader::Member(value, "particles")) ParseParticles(*v, object);
    if (const Value* v = Reader::Member(value, "camera")) ParseCamera(*v, object);
    if (const Value* v = Reader::Member(value, "path")) ParsePath(*v, object);
    if (const Value* v = Reader::Member(value, "components")) ParseComponents(*v, index, object);

    // emplace keeps the first entry, so when two objects share a name, parents and references mean
    // the earlier one, as SceneContent::Find does.
    if (named) firstByName_.emplace(object.name, static_cast<int>(index));
  }

  void ParseSprite(const Value& value, ObjectContent& object) {
    Sprite& sprite = object.sprite.emplace();
    if (!read_.Keys(value, "sprite", {"art", "frame", "shapes", "color", "order", "fill"})) return;
    const Value* artName = Reader::Member(value, "art");
    const Value* shapes = Reader::Member(value, "shapes");
    std::string name;
    // With both keys given neither is used, and the sprite stays without art.
    if (artName && shapes) {
      read_.Error("sprite.shapes", "give either \"art\" or \"shapes\", not both");
    } else if (artName && read_.String(*artName, "sprite.art", name)) {
      auto it = scene_->art.find(name);
      if (it == scene_->art.end()) {
        read_.Error("sprite.art", "unknown art \"" + name + "\"");
      } else {
        sprite.art = it->second;
      }
    } else if (shapes) {
      // Inline shapes become an Art of their own with the single frame "default", so the rest of
      // the code needs no second case.
      auto art = std::make_shared<Art>();
      art->frameNames.push_back("default");
      art->frames["default"] = ParseFrame(*shapes, "sprite.shapes");
      sprite.art = std::move(art);
      name = "(inline)";
    }
    // True when "art" was given but produced nothing: wrong type, unknown name, or given together
    // with "shapes". Each of these has been reported by now, so the flag holds back follow-on
    // errors about frames and animations.
    faultyArt_ = artName && !sprite.art;
    if (const Value* v = Reader::Member(value, "frame")) {
      std::string frame;
      if (read_.String(*v, "sprite.frame", frame)) {
        // Without art a frame name cannot be checked. The error is given only if the sprite has
        // neither key, as otherwise the cause is already on record.
        if (!sprite.art) {
          if (!artName) read_.Error("sprite.frame", "a frame needs \"art\" or \"shapes\"");
        } else if (const int number = sprite.art->FrameNumber(frame); number < 0) {
          read_.Error("sprite.frame", "art \"" + name + "\" has no frame \"" + frame + "\"");
        } else {
          sprite.frame = number;
        }
      }
    }
    if (const Value* v = Reader::Member(value, "color")) read_.ReadColor(*v, "sprite.color", sprite.color);
    if (const Value* v = Reader::Member(value, "order")) read_.Int(*v, "sprite.order", sprite.sortingOrder);
    if (const Value* v = Reader::Member(value, "fill")) read_.FloatIn(*v, "sprite.fill", 0, 1, sprite.fillAmount);
  }

  void ParseAnimation(const Value& value, ObjectContent& object) {
    SpriteAnimation& animation = object.animation.emplace();
    if (!read_.Keys(value, "animation", {"frames", "fps", "playOnStart"})) return;
    // The lower bound keeps the rate above zero.
    if (const Value* v = Reader::Member(value, "fps"))
      read_.FloatIn(*v, "animation.fps", 0.001f, 1000, animation.framesPerSecond);
    if (const Value* v = Reader::Member(value, "playOnStart"))
      read_.Bool(*v, "animation.playOnStart", animation.playOnStart);
    std::vector<std::string> frames;
    const Value* v = Reader::Member(value, "frames");
    // Leaving "frames" out is not reported; the animation then gets no frames from the file.
    if (!v || !read_.StringList(*v, "animation.frames", frames)) return;
    const Art* art = object.sprite && object.sprite->art ? object.sprite->art.get() : nullptr;
    if (!art) {
      if (!faultyArt_) read_.Error("animation", "an animation needs a sprite with art");
      return;
    }
    // Names become frame numbers in the order given, and a name may repeat: ["open", "shut",
    // "open"] adds three entries. An unknown name adds a negative number, which goes no further
    // because the recorded error makes ParseScene discard the scene.
    for (size_t i = 0; i < frames.size(); ++i) {
      const int number = art->FrameNumber(frames[i]);
      if (number < 0)
        read_.Error(Indexed("animation.frames", i), "the sprite's art has no frame \"" + frames[i] + "\"");
      animation.frames.push_back(number);
    }
  }

  void ParseCollider(const Value& value, ObjectContent& object) {
    // Created before its keys are read, so that "collider": {} gives a collider with its default
    // values.
    BoxCollider& collider = object.collider.emplace();
    if (!read_.Keys(value, "collider", {"size", "center", "enabled"})) return;
    if (const Value* v = Reader::Member(value, "size")) read_.ReadVec3(*v, "collider.size", collider.size);
    if (const Value* v = Reader::Member(value, "center")) read_.ReadVec3(*v, "collider.center", collider.center);
    if (const Value* v = Reader::Member(value, "enabled")) read_.Bool(*v, "collider.enabled", collider.enabled);
  }

  void ParseAudio(const Value& value, ObjectContent& object) {
    AudioContent& audio = object.audio.emplace();
    if (!read_.Keys(value, "audio", {"clip", "loop", "playOnAwake"})) return;
    // The two flags are read before the clip, since a clip that is absent or not an object ends
    // the method.
    if (const Value* v = Reader::Member(value, "loop")) read_.Bool(*v, "audio.loop", audio.loop);
    if (const Value* v = Reader::Member(value, "playOnAwake")) read_.Bool(*v, "audio.playOnAwake", audio.playOnAwake);
    const Value* clip = Reader::Member(value, "clip");
    if (!clip || !read_.Keys(*clip, "audio.clip", {"kind", "frequency", "endFrequency", "volume", "length"})) return;
    ClipDescription& c = audio.clip;
    if (const Value* v = Reader::Member(*clip, "kind")) {
      std::string kind;
      if (read_.String(*v, "audio.clip.kind", kind)) {
        if (auto named = ClipKindNamed(kind))
          c.kind = *named;
        else
          read_.Error("audio.clip.kind", "expected one of " + ClipKindNames());
      }
    }
    if (const Value* v = Reader::Member(*clip, "frequency"))
      read_.FloatIn(*v, "audio.clip.frequency", 1, 30000, c.frequency);
    if (const Value* v = Reader::Member(*clip, "endFrequency"))
      read_.FloatIn(*v, "audio.clip.endFrequency", 1, 30000, c.endFrequency);
    if (const Value* v = Reader::Member(*clip, "volume")) read_.FloatIn(*v, "audio.clip.volume", 0, 1, c.volume);
    if (const Value* v = Reader::Member(*clip, "length")) read_.NumberIn(*v, "audio.clip.length", 0.001, 3600, c.length);
  }

  void ParseParticles(const Value& value, ObjectContent& object) {
    ParticlesContent& p = object.particles.emplace();
    if (!read_.Keys(value, "particles", {"color", "count", "speed", "duration", "loop", "playOnAwake", "order"}))
      return;
    if (const Value* v = Reader::Member(value, "color")) read_.ReadColor(*v, "particles.color", p.startColor);
    // Int stores the count before the range is tested, and the test runs only if the read
    // succeeded, so a wrong type gives one error, not two. 0 and 500 pass, 501 is refused.
    if (const Value* v = Reader::Member(value, "count");
        v && read_.Int(*v, "particles.count", p.count) && (p.count < 0 || p.count > kMaxParticles))
      read_.Error("particles.count", "expected a count from 0 to " + std::to_string(kMaxParticles));
    if (const Value* v = Reader::Member(value, "speed"))
      read_.FloatIn(*v, "particles.speed", 0, kMaxParticleSpeed, p.speed);
    if (const Value* v = Reader::Member(value, "duration"))
      read_.NumberIn(*v, "particles.duration", 0.001, 3600, p.duration);
    if (const Value* v = Reader::Member(value, "loop")) read_.Bool(*v, "particles.loop", p.loop);
    if (const Value* v = Reader::Member(value, "playOnAwake")) read_.Bool(*v, "particles.playOnAwake", p.playOnAwake);
    if (const Value* v = Reader::Member(value, "order")) read_.Int(*v, "particles.order", p.sortingOrder);
  }

  void ParseCamera(const Value& value, ObjectContent& object) {
    Camera& camera = object.camera.emplace();
    if (!read_.Keys(value, "camera", {"halfHeight"})) return;
    if (const Value* v = Reader::Member(value, "halfHeight"))
      read_.FloatIn(*v, "camera.halfHeight", 0.001f, 1000, camera.halfHeight);
  }

  void ParsePath(const Value& value, ObjectContent& object) {
    Path& path = object.path.emplace();
    if (!value.IsList() || value.size() < 2) {
      read_.Error("path", "expected a list of at least 2 points");
      return;
    }
    // Filled by index as in ParsePoints; a point of two numbers keeps the default z.
    path.points.resize(value.size());
    size_t i = 0;
    for (const Value& point : value) {
      read_.ReadVec3(point, Indexed("path", i), path.points[i]);
      ++i;
    }
  }

  // ---- components

  void ParseComponents(const Value& value, size_t objectIndex, ObjectContent& object) {
    if (!value.IsList()) {
      read_.Error("components", "expected a list of components");
      return;
    }
    size_t i = 0;
    for (const Value& given : value) {
      // Counts entries as the file does, also those skipped below, so it can differ from the index
      // in object.components. If components[0] has an unknown class, components[1] is stored first
      // but still reported as components[1].
      const std::string field = Indexed("components", i++);
      if (!read_.Keys(given, field, {"class", "fields"})) continue;
      const Value* classValue = Reader::Member(given, "class");
      std::string className;
      if (!classValue) {
        read_.Error(Join(field, "class"), "missing");
        continue;
      }
      if (!read_.String(*classValue, Join(field, "class"), className)) continue;
      const ClassInfo* info = registry_.Find(className);
      if (!info) {
        read_.Error(Join(field, "class"), "unknown class \"" + className + "\"");
        continue;
      }
      // The factory is called only to see whether it yields an instance; the result is not kept.
      if (!info->create || !info->create()) {
        read_.Error(Join(field, "class"), "class \"" + className + "\" is abstract and cannot be attached");
        continue;
      }
      // Added only once the class is known to be usable, so component.info is never null in
      // ParseFields. The reference holds because nothing else is appended to this list while the
      // fields are read.
      ComponentContent& component = object.components.emplace_back();
      component.info = info;
      if (const Value* fields = Reader::Member(given, "fields"))
        ParseFields(*fields, Join(field, "fields"), className, objectIndex, object.components.size() - 1, component);
    }
  }

  void ParseFields(const Value& fields, const std::string& field, const std::string& className, size_t objectIndex,
                   size_t componentIndex, ComponentContent& component) {
    if (!fields.IsObject()) {
      read_.Error(field, "expected an object of field values");
      return;
    }
    for (const Value& value : fields) {
      const std::string_view key = value.key();
      // Errors name the field by its class, as in "Mover.speed", not by its position in the list
      // of components.
      const std::string path = Join(className, key);
      const FieldEntry* entry = component.info->FindField(key);
      if (!entry) {
        read_.Error(path, "class \"" + className + "\" has no field \"" + std::string(key) + "\"");
        continue;
      }
      // A JSON object as the value stands for {"setting": "<key>"}; anything else is read directly
      // as the field's type. Either way an empty result means the error has been recorded, and the
      // field is left out.
      std::optional<FieldValue> read =
          value.IsObject() ? ReadSetting(*entry, value, path) : ReadField(*entry, value, path);
      if (!read) continue;
      // component.fields.size() is the index that the push_back below will fill, so this must run
      // before it. ReadSetting refuses Object fields, so a pending field is sure to hold an
      // ObjectRef, which ResolveReferences relies on.
      if (entry->type == FieldType::Object)
        pending_.push_back({objectIndex, componentIndex, component.fields.size(), label_, path});
      // The -1 stands for no linked object; ResolveReferences replaces it for Object fields whose
      // target exists.
      component.fields.push_back({entry, std::move(*read), -1});
    }
  }

  // Each case returns a value of its own C++ type, so the variant's alternative follows
  // entry.type. A break leads to nullopt, with the error already recorded.
  std::optional<FieldValue> ReadField(const FieldEntry& entry, const Value& value, const std::string& path) {
    switch (entry.type) {
      case FieldType::Int: {
        int32_t v = 0;
        if (read_.Int(value, path, v)) return v;
        break;
      }
      case FieldType::Float: {
        float v = 0;
        if (read_.Float(value, path, v)) return v;
        break;
      }
      case FieldType::Bool: {
        bool v = false;
        if (read_.Bool(value, path, v)) return v;
        break;
      }
      case FieldType::String: {
        std::string v;
        if (read_.String(value, path, v)) return v;
        break;
      }
      case FieldType::Vec2: {
        Vec2 v;
        if (read_.ReadVec2(value, path, v)) return v;
        break;
      }
      case FieldType::Vec3: {
        Vec3 v;
        if (read_.ReadVec3(value, path, v)) return v;
        break;
      }
      case FieldType::Color: {
        Color v;
        if (read_.ReadColor(value, path, v)) return v;
        break;
      }
      case FieldType::Object: {
        // Only the form is checked here. The named object may stand later in the file, so its
        // existence is checked in ResolveReferences.
        if (!value.IsString() || value.text().empty()) {
          read_.Error(path, "expected the name of an object in this scene");
          break;
        }
        return ObjectRef{std::string(value.text()), 0};
      }
      case FieldType::StringList: {
        std::vector<std::string> v;
        if (read_.StringList(value, path, v)) return v;
        break;
      }
    }
    return std::nullopt;
  }

  // {"setting": "<key>"}: the value of that key in the settings, which must suit the field's type.
  std::optional<FieldValue> ReadSetting(const FieldEntry& entry, const Value& value, const std::string& path) {
    if (!read_.Keys(value, path, {"setting"})) return std::nullopt;
    const Value* keyValue = Reader::Member(value, "setting");
    if (!keyValue) {
      read_.Error(path, "expected a value or {\"setting\": \"<key>\"}");
      return std::nullopt;
    }
    std::string key;
    if (!read_.String(*keyValue, Join(path, "setting"), key)) return std::nullopt;
    // The field's type decides which settings getter is asked, so a setting of an unsuitable type
    // comes back as that getter's error.
    switch (entry.type) {
      case FieldType::String:
        if (auto v = SettingValue(settings_.String(key), key, path)) return *v;
        break;
      case FieldType::StringList:
        if (auto v = SettingValue(settings_.StringList(key), key, path)) return *v;
        break;
      case FieldType::Bool:
        if (auto v = SettingValue(settings_.Bool(key), key, path)) return *v;
        break;
      case FieldType::Int:
        if (auto v = SettingValue(settings_.Number(key), key, path)) {
          // A whole number passes: 3.0 gives 3, while 3.5 and 2147483648 are refused. The range
          // must be tested before the cast, because converting an out-of-range floating value to
          // an integer is undefined.
          if (*v == std::trunc(*v) && *v >= std::numeric_limits<int32_t>::min() &&
              *v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(*v);
          read_.Error(path, "setting \"" + key + "\": expected a 32-bit integer, found " + content::NumberText(*v));
        }
        break;
      case FieldType::Float:
        if (auto v = SettingValue(settings_.Number(key), key, path)) {
          // Tested before narrowing: 1e39 exceeds the largest float, about 3.4e38, and is refused.
          if (std::fabs(*v) <= std::numeric_limits<float>::max()) return static_cast<float>(*v);
          read_.Error(path, "setting \"" + key + "\": " + content::NumberText(*v) + " is out of the float range");
        }
        break;
      case FieldType::Vec2:
      case FieldType::Vec3:
      case FieldType::Color:
      case FieldType::Object:
        read_.Error(path, "a setting can give only a String, StringList, Int, Float or Bool field");
        break;
    }
    return std::nullopt;
  }

  // Turns a settings lookup into an optional: a fault is recorded against the field that asked for
  // the setting, with the key put in front of the message, and the caller gets nothing.
  template <class T>
  std::optional<T> SettingValue(std::variant<T, ContentError> found, const std::string& key, const std::string& path) {
    if (const ContentError* fault = std::get_if<ContentError>(&found)) {
      read_.Error(path, "setting \"" + key + "\": " + fault->message);
      return std::nullopt;
    }
    return std::get<T>(std::move(found));
  }

  // Runs after the last object, when firstByName_ is complete, so a field may refer to a later
  // object or to its own. The stored indexes still hold because entries are only ever appended.
  void ResolveReferences() {
    for (const PendingReference& ref : pending_) {
      FieldContent& field = scene_->objects[ref.object].components[ref.component].fields[ref.field];
      const std::string& target = std::get<ObjectRef>(field.value).name;
      auto it = firstByName_.find(target);
      if (it == firstByName_.end()) {
        // The walk is over, so the label saved with the reference is put back for the error to
        // name the right object.
        read_.SetObject(ref.label);
        read_.Error(ref.path, "no object \"" + target + "\" in this scene");
        continue;
      }
      field.objectIndex = it->second;
    }
    read_.SetObject("");
  }

  // This and settings_ are references, so both must outlive the parser.
  const ComponentRegistry& registry_;
  const Settings& settings_;
  Reader read_;
  // Not owned; points to the caller's scene from the start of Parse.
  SceneContent* scene_ = nullptr;
  // Object name to index in scene_->objects. It grows as objects are read, and the parent rule
  // depends on its being incomplete until the end.
  std::unordered_map<std::string, int> firstByName_;
  std::vector<PendingReference> pending_;
  std::string label_;       // the current object, as errors name it
  bool faultyArt_ = false;  // the current sprite's art is missing, and that has been reported
};

// "4-molding" -> 4 and "molding"; false when the name has another form.
bool SplitFileName(const std::filesystem::path& file, int& index, std::string& slug) {
  const std::string stem = file.stem().string();
  // Splits at the first dash, so "4-hot-press.json" gives 4 and "hot-press".
  const size_t dash = stem.find('-');
  // Refuses "4-.json", which has no name after the dash. The extension is compared exactly, so
  // ".JSON" does not match.
  if (file.extension() != ".json" || dash == std::string::npos || dash + 1 == stem.size()) return false;
  const char* end = stem.data() + dash;
  const auto [stop, fault] = std::from_chars(stem.data(), end, index);
  // The number must fill everything before the dash: "4a-x" stops early, "-x" has no digits, and a
  // number too large for int sets fault. On failure index may already have been written, but slug
  // has not.
  if (dash == 0 || fault != std::errc() || stop != end || index < 0) return false;
  slug = stem.substr(dash + 1);
  return true;
}

}  // namespace

// Returns the first object of that name, or -1 when there is none.
int SceneContent::Find(std::string_view objectName) const {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].name == objectName) return static_cast<int>(i);
  return -1;
}

// Returns either a complete scene or a non-empty list of errors, never a scene with faults.
std::variant<SceneContent, std::vector<ContentError>> ParseScene(const std::filesystem::path& file,
                                                                 const ComponentRegistry& registry,
                                                                 const Settings& settings) {
  std::vector<ContentError> errors;
  SceneContent scene;
  scene.path = file.string();
  // A bad file name does not end the work: the content is still parsed, so its errors are reported
  // in the same run.
  if (!SplitFileName(file, scene.buildIndex, scene.name))
    errors.push_back({scene.path, "", "", "the file name must read <build index>-<name>.json"});
  // The document must live through Parse, which works on views of its keys and texts; names that
  // are kept are copied into strings.
  if (const auto document = content::ReadJsonFile(file, errors))
    SceneParser(file, registry, settings, errors).Parse(document->root(), scene);
  // Totals are counted only for a scene without errors, since a partly read one would give
  // misleading counts.
  if (!errors.empty()) return errors;
  for (std::string& line : TotalsPastLimits(CountScene(scene))) errors.push_back({scene.path, "", "", std::move(line)});
  if (!errors.empty()) return errors;
  return scene;
}

}  // namespace hangar
