/*
 * Answers name lookups on component classes by walking from a class through its base functions
 * until one has no base. FindStep and FindField stop at the first match, so a derived entry hides
 * a base's entry of the same name, while the All functions gather from the whole chain.
 */
#include "platform/class_info.h"

#include "platform/world.h"

namespace hangar {

Object* ObjectRef::Get(const World& world) const { return id == 0 ? nullptr : world.Get(id); }

std::vector<std::string> NameUse::Expand() const {
  // The default range 0..-1 ends here, so a fixed name comes back without a number; 3..3 would
  // give one numbered name.
  if (last < first) return {name};
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(name + std::to_string(n));
  return names;
}

NameUse NameUse::With(PartSet more) const {
  NameUse use = *this;
  use.needs = use.needs | more;
  return use;
}

const StepEntry* ClassInfo::FindStep(std::string_view step) const {
  for (const ClassInfo* c = this; c; c = c->parts.base ? &c->parts.base() : nullptr)
    for (const StepEntry& e : c->parts.steps)
      if (e.name == step) return &e;
  return nullptr;
}

const FieldEntry* ClassInfo::FindField(std::string_view field) const {
  for (const ClassInfo* c = this; c; c = c->parts.base ? &c->parts.base() : nullptr)
    for (const FieldEntry& e : c->parts.fields)
      if (e.name == field) return &e;
  return nullptr;
}

// Own uses come first, then those of each base in turn; repeats are kept.
std::vector<NameUse> ClassInfo::AllUses() const {
  std::vector<NameUse> uses;
  for (const ClassInfo* c = this; c; c = c->parts.base ? &c->parts.base() : nullptr)
    uses.insert(uses.end(), c->parts.uses.begin(), c->parts.uses.end());
  return uses;
}

PartSet ClassInfo::AllNeeds() const {
  PartSet needs;
  for (const ClassInfo* c = this; c; c = c->parts.base ? &c->parts.base() : nullptr) needs = needs | c->parts.needs;
  return needs;
}

PartSet ClassInfo::AllSceneNeeds() const {
  PartSet needs;
  for (const ClassInfo* c = this; c; c = c->parts.base ? &c->parts.base() : nullptr)
    needs = needs | c->parts.sceneNeeds;
  return needs;
}

// Stores only the pointer, so the info must outlive the registry, as the static ones of
// HANGAR_CLASS_INFO do. A later class of the same name replaces the earlier one.
void ComponentRegistry::Add(const ClassInfo& info) { classes_[std::string(info.name)] = &info; }

const ClassInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

}  // namespace hangar
