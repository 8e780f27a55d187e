// What GetComponent<T> found on one object, remembered per requested class so repeated lookups
// (every frame, every UI element) cost a few pointer compares instead of a cast over every
// component. A class is named by the address of its ClassKey. The object forgets everything when
// its component list changes (a component attached, or marked for destruction).
#pragma once

#include <array>
#include <cstdint>

namespace lull {

template <class T> struct ClassKeyOf { static constexpr char key = 0; };
using ClassKey = const void*;
template <class T> constexpr ClassKey ClassKeyFor() { return &ClassKeyOf<T>::key; }

class ComponentLookup {
 public:
  struct Entry {
    ClassKey key = nullptr;
    void* first = nullptr;  // the first match as a pointer to the requested class; null: none
    bool more = false;      // a second component of the class follows the first
  };

  // The entry for `key`, or null when it is not remembered.
  const Entry* Find(ClassKey key) const {
    for (const Entry& e : entries_)
      if (e.key == key) return &e;
    return nullptr;
  }
  // Remembers a result, replacing the oldest entry when all are taken.
  const Entry& Store(ClassKey key, void* first, bool more) {
    Entry& e = entries_[next_];
    e = {key, first, more};
    next_ = static_cast<std::uint8_t>((next_ + 1) % entries_.size());
    return e;
  }
  void Clear() {
    entries_ = {};
    next_ = 0;
  }

 private:
  std::array<Entry, 12> entries_{};
  std::uint8_t next_ = 0;
};

}  // namespace lull
