#pragma once
// Reflection for component classes: the steps a script offers by name, the
// fields scene content may set, and the scene-object names a class relies on.
//
// A class declares HANGAR_CLASS(Name) in its body and defines its table once,
// next to its member functions:
//
//   HANGAR_CLASS_INFO(scene1,
//       .steps = {HANGAR_STEP(scene1, BaltiIn), HANGAR_STEP(scene1, addDrag)},
//       .fields = {HANGAR_FIELD(scene1, counter)});
//
// HANGAR_STEP stringifies the member, so a step's name cannot drift from its function.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/part_set.h"

namespace hangar {

class Component;
class Object;
class World;

// A reference to a scene object by name, resolved when the scene is loaded.
struct ObjectRef {
  std::string name;
  uint64_t id = 0;                        // 0: unresolved or none
  Object* Get(const World& world) const;  // nullptr when gone
};

struct StepEntry {
  std::string_view name;
  int arity = 0;                          // 0 or 1 (one 32-bit integer)
  void (*call)(Component&, int32_t) = nullptr;
};

enum class FieldType { Int, Float, Bool, String, Vec2, Vec3, Color, Object, StringList };
using FieldValue = std::variant<int32_t, float, bool, std::string, Vec2, Vec3, Color, ObjectRef,
                                std::vector<std::string>>;

struct FieldEntry {
  std::string_view name;
  FieldType type = FieldType::Int;
  void (*set)(Component&, const FieldValue&) = nullptr;
  PartSet needs = {};                     // an Object field: the parts the class needs on the object it names
};

// A scene-object name a class uses: a fixed name, or a prefix followed by each
// number first..last ("balti" 1..6 gives "balti1" .. "balti6"), with the parts the
// class needs on it (a sprite for an object it shows or hides, an audio source for
// a sound it plays) and the component it needs there (the tap button of a button
// it switches on and off). The kit's uses.h makes them by kind of use.
struct NameUse {
  std::string name;
  int first = 0, last = -1;               // last < first: a fixed name
  PartSet needs = {};
  const struct ClassInfo& (*component)() = nullptr;
  std::vector<std::string> Expand() const;
  // The same use, needing `more` parts as well.
  NameUse With(PartSet more) const;
};

struct ClassInfoParts {
  std::vector<StepEntry> steps = {};
  std::vector<FieldEntry> fields = {};
  std::vector<NameUse> uses = {};
  const struct ClassInfo& (*base)() = nullptr;   // steps, fields, uses and needs are inherited from it
  PartSet needs = {};                            // parts the class needs on its own object
  PartSet sceneNeeds = {};                       // parts one object of its scene must carry
};

struct ClassInfo {
  std::string_view name;
  std::unique_ptr<Component> (*create)() = nullptr;  // nullptr for abstract bases
  ClassInfoParts parts;

  const StepEntry* FindStep(std::string_view step) const;
  const FieldEntry* FindField(std::string_view field) const;
  std::vector<NameUse> AllUses() const;
  PartSet AllNeeds() const;
  PartSet AllSceneNeeds() const;
};

namespace detail {
template <class M> struct StepTraits;
template <class C> struct StepTraits<void (C::*)()> { using Class = C; static constexpr int arity = 0; };
template <class C> struct StepTraits<void (C::*)(int32_t)> { using Class = C; static constexpr int arity = 1; };

template <class T> constexpr FieldType FieldTypeOf() {
  if constexpr (std::is_same_v<T, int32_t>) return FieldType::Int;
  else if constexpr (std::is_same_v<T, float>) return FieldType::Float;
  else if constexpr (std::is_same_v<T, bool>) return FieldType::Bool;
  else if constexpr (std::is_same_v<T, std::string>) return FieldType::String;
  else if constexpr (std::is_same_v<T, Vec2>) return FieldType::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>) return FieldType::Vec3;
  else if constexpr (std::is_same_v<T, Color>) return FieldType::Color;
  else if constexpr (std::is_same_v<T, ObjectRef>) return FieldType::Object;
  else if constexpr (std::is_same_v<T, std::vector<std::string>>) return FieldType::StringList;
  else static_assert(sizeof(T) == 0, "unsupported field type");
}
template <class M> struct FieldTraits;
template <class C, class T> struct FieldTraits<T C::*> { using Class = C; using Type = T; };
}  // namespace detail

template <auto Member>
StepEntry MakeStep(std::string_view name) {
  using Traits = detail::StepTraits<decltype(Member)>;
  using Class = typename Traits::Class;
  if constexpr (Traits::arity == 0) {
    return {name, 0, [](Component& c, int32_t) { (static_cast<Class&>(c).*Member)(); }};
  } else {
    return {name, 1, [](Component& c, int32_t arg) { (static_cast<Class&>(c).*Member)(arg); }};
  }
}

template <auto Member>
FieldEntry MakeField(std::string_view name, PartSet needs = {}) {
  using Traits = detail::FieldTraits<decltype(Member)>;
  using Class = typename Traits::Class;
  using Type = typename Traits::Type;
  return {name, detail::FieldTypeOf<Type>(), [](Component& c, const FieldValue& v) {
            static_cast<Class&>(c).*Member = std::get<Type>(v);
          }, needs};
}

template <class T>
std::unique_ptr<Component> CreateComponent() {
  if constexpr (std::is_abstract_v<T>) return nullptr;
  else return std::make_unique<T>();
}

}  // namespace hangar

#define HANGAR_CLASS(Class)                                       \
 public:                                                          \
  static const ::hangar::ClassInfo& Info();                       \
  const ::hangar::ClassInfo& info() const override { return Info(); }

#define HANGAR_CLASS_INFO(Class, ...)                                                   \
  const ::hangar::ClassInfo& Class::Info() {                                            \
    static const ::hangar::ClassInfo info{#Class, ::hangar::CreateComponent<Class>,     \
                                          ::hangar::ClassInfoParts{__VA_ARGS__}};       \
    return info;                                                                        \
  }

#define HANGAR_STEP(Class, member) ::hangar::MakeStep<&Class::member>(#member)
#define HANGAR_FIELD(Class, member) ::hangar::MakeField<&Class::member>(#member)
// An Object field whose object must carry `needs` ("a sound": Part::Audio).
#define HANGAR_OBJECT_FIELD(Class, member, needs) ::hangar::MakeField<&Class::member>(#member, needs)
