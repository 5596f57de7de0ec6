#pragma once
// Component classes by name, so that scene content can attach them.
#include <map>
#include <string>
#include <string_view>

#include "platform/class_info.h"

namespace hangar {

class ComponentRegistry {
 public:
  void Add(const ClassInfo& info);
  template <class T> void Add() { Add(T::Info()); }
  const ClassInfo* Find(std::string_view name) const;
  const std::map<std::string, const ClassInfo*, std::less<>>& all() const { return classes_; }

 private:
  std::map<std::string, const ClassInfo*, std::less<>> classes_;
};

}  // namespace hangar
