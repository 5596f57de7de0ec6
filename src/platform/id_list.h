#pragma once
// Things held by id in the order of their ids, which grow as the world makes
// them. A lookup starts where the id says: the entry of an id lies no further
// from either end of the list than the id from that end's id, so where no
// ids are missing between it and one end it is found at once. A removed
// thing leaves its entry empty until the empty ones make up half of the
// list, so that a removal costs O(1) amortised besides the lookup.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hangar {

template <class Held>   // a pointer type: a raw pointer or a std::unique_ptr
class IdList {
 public:
  // Adds a thing with an id above every listed one.
  void Append(uint64_t id, Held held) { entries_.push_back({id, std::move(held)}); }

  // Lists a thing in id order; an empty entry of the same id is filled.
  void Insert(uint64_t id, Held held) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t wanted) { return e.id < wanted; });
    if (at != entries_.end() && at->id == id) {
      at->held = std::move(held);
      --empty_;
    } else {
      entries_.insert(at, {id, std::move(held)});
    }
  }

  // The thing of `id`, or nullptr.
  auto Find(uint64_t id) const -> decltype(&*std::declval<const Held&>()) {
    const Entry* entry = EntryOf(id);
    return entry && entry->held ? &*entry->held : nullptr;
  }

  // Empties the entry of a listed id; the thing it held is handed back.
  Held Remove(uint64_t id) {
    Entry* entry = const_cast<Entry*>(EntryOf(id));
    Held held = std::move(entry->held);
    entry->held = Held{};
    if (++empty_ * 2 > entries_.size()) {
      std::erase_if(entries_, [](const Entry& e) { return !e.held; });
      empty_ = 0;
    }
    return held;
  }

  // Calls visit(thing&) on each listed thing in id order; visit must not add or remove.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& e : entries_)
      if (e.held) visit(*e.held);
  }

  size_t size() const { return entries_.size() - empty_; }

 private:
  struct Entry {
    uint64_t id;
    Held held;
  };

  const Entry* EntryOf(uint64_t id) const {
    if (entries_.empty() || id < entries_.front().id || id > entries_.back().id) return nullptr;
    const size_t last = entries_.size() - 1;
    const Entry* from = entries_.data() + (last - std::min<uint64_t>(last, entries_.back().id - id));
    const Entry* to = entries_.data() + std::min<uint64_t>(last, id - entries_.front().id) + 1;
    if (from->id == id) return from;
    if (to[-1].id == id) return to - 1;
    const Entry* it = std::lower_bound(from, to, id, [](const Entry& e, uint64_t wanted) { return e.id < wanted; });
    return it != to && it->id == id ? it : nullptr;
  }

  std::vector<Entry> entries_;
  size_t empty_ = 0;
};

}  // namespace hangar
