// One store kept by several copies at once (the browser's tabs, each with its own copy in memory,
// and one shared copy that each writes whole): before a copy is written over the shared one, what
// the shared one gained meanwhile is taken in, so a write adds to it instead of replacing it.
// Three-way, against the state both last agreed on (StoreSnapshot): a key this copy changed since
// then is this copy's; any other key is the shared copy's. Diary rows are the union, and the keys
// that count the rows (CountedKeys: the count, the sums and maxima of seconds and size) are the
// shared copy's figures plus this copy's new rows, so a row reaching the shared copy twice counts
// once. A DeleteAll on this copy since the snapshot clears the shared one too.
//
// SharedStoreCopy keeps that snapshot for one copy across its writes, failed ones included.
//
// Surface: StoreSnapshot (Of, SameContent), CountedKeys, MergeShared, SharedStoreCopy.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/services/settings_store.h"

namespace lull {

struct StoreSnapshot {
  std::map<std::string, SettingsStore::Value, std::less<>> values;
  std::set<int64_t> rows;  // the diary's starts
  uint64_t clears = 0;     // the copy's SettingsStore::clears() when taken

  static StoreSnapshot Of(const SettingsStore& store);
  // The same keys, values and diary starts (the clears counter aside).
  bool SameContent(const StoreSnapshot& other) const { return values == other.values && rows == other.rows; }
};

// Keys whose values follow the diary's rows: one more per row, the sums and maxima of its seconds
// and size. Empty names are not counted.
struct CountedKeys {
  std::string count, totalTime, totalSize, maxTime, maxSize;
  bool Has(std::string_view key) const;
};

// Brings `ours` to `theirs` plus what `ours` changed since `base`, as writes on `ours` (one batch).
// True when `ours` then holds something `theirs` lacks, i.e. it must be written over the shared copy.
bool MergeShared(SettingsStore& ours, const StoreSnapshot& base, const SettingsStore& theirs,
                 const CountedKeys& counted);

// One copy's side of the shared store: the snapshot it last agreed on, moved by each write.
class SharedStoreCopy {
 public:
  enum class Shared { Unchanged, Absent, Changed };
  // A clear is written with a mark naming the copy that made it (this key, "<copyId>-<n>"): a
  // clear whose write was reported failed but landed is then not made again over what others
  // wrote after it.
  static constexpr const char* kClearKey = "sharedStoreClear";

  // The store as opened agrees with the shared copy it was read from. `copyId` is unique to this
  // copy (a tab's random name).
  SharedStoreCopy(SettingsStore& ours, CountedKeys counted, std::string copyId)
      : ours_(ours), counted_(std::move(counted)), copyId_(std::move(copyId)), base_(StoreSnapshot::Of(ours)) {}

  // Before a write: the shared copy as it is now (`theirs` for Changed: read since the last
  // agreement; Unchanged: the one last agreed on; Absent: none, as after the browser cleared it).
  // Merges it in; true when `ours` must then be written over it, and Done must follow.
  bool Prepare(Shared shared, const SettingsStore* theirs);
  // The write Prepare asked for has reached the shared copy, or not.
  void Done(bool written);
  const StoreSnapshot& base() const { return base_; }

 private:
  SettingsStore& ours_;
  CountedKeys counted_;
  std::string copyId_;
  StoreSnapshot base_;
  StoreSnapshot written_;  // the agreement if the write lands
  StoreSnapshot failed_;   // and if it does not
};

}  // namespace lull
