// A list of callables that a UI control invokes when something happens (a click, a new value).
// Surface: AddListener (returns an id), RemoveListener(id), RemoveAllListeners, Invoke, listenerCount.
// Listeners may add or remove listeners while the event runs; removals take effect after it.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace lull {

template <class... Args> class Event {
 public:
  using Listener = std::function<void(Args...)>;

  size_t AddListener(Listener fn) {
    // While the event runs the list must not move under the listener being called.
    (depth_ > 0 ? added_ : entries_).push_back({nextId_, std::move(fn), false});
    return nextId_++;
  }
  void RemoveListener(size_t id) {
    for (auto& e : entries_)
      if (e.id == id) e.removed = true;
    for (auto& e : added_)
      if (e.id == id) e.removed = true;
    if (depth_ == 0) Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.removed = true;
    for (auto& e : added_) e.removed = true;
    if (depth_ == 0) Compact();
  }
  // Listeners added while the event runs are called from the next invocation on.
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
      if (!entries_[i].removed) entries_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.removed ? 0 : 1;
    for (auto& e : added_) n += e.removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    size_t id;
    Listener fn;
    bool removed;
  };
  void Compact() {
    for (auto& e : added_) entries_.push_back(std::move(e));
    added_.clear();
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;  // added while the event was running
  size_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace lull
