#include "platform/services/shared_store_merge.h"

#include <algorithm>
#include <vector>

namespace lull {

namespace {
using Values = std::map<std::string, SettingsStore::Value, std::less<>>;

float FloatOf(const Values& v, const std::string& key) {
  auto it = v.find(key);
  return it != v.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : 0.f;
}

int IntOf(const Values& v, const std::string& key) {
  auto it = v.find(key);
  return it != v.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
}

void Count(Values& v, const CountedKeys& k, const DiaryEntry& row) {
  if (!k.count.empty()) v[k.count] = IntOf(v, k.count) + 1;
  if (!k.totalTime.empty()) v[k.totalTime] = FloatOf(v, k.totalTime) + row.seconds;
  if (!k.totalSize.empty()) v[k.totalSize] = FloatOf(v, k.totalSize) + row.size;
  if (!k.maxTime.empty()) v[k.maxTime] = std::max(row.seconds, FloatOf(v, k.maxTime));
  if (!k.maxSize.empty()) v[k.maxSize] = std::max(row.size, FloatOf(v, k.maxSize));
}

void SetValue(SettingsStore& s, const std::string& key, const SettingsStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
  else if (auto* f = std::get_if<float>(&v))
    s.SetFloat(key, *f);
  else
    s.SetString(key, std::get<std::string>(v));
}

// The row at `start` in rows sorted by start, or null.
const DiaryEntry* RowAt(const std::vector<DiaryEntry>& rows, int64_t start) {
  auto it =
      std::lower_bound(rows.begin(), rows.end(), start, [](const DiaryEntry& e, int64_t s) { return e.startMs < s; });
  return it != rows.end() && it->startMs == start ? &*it : nullptr;
}

void Insert(std::vector<DiaryEntry>& rows, const DiaryEntry& row) {
  auto it = std::lower_bound(rows.begin(), rows.end(), row.startMs,
                             [](const DiaryEntry& e, int64_t s) { return e.startMs < s; });
  rows.insert(it, row);
}
}  // namespace

StoreSnapshot StoreSnapshot::Of(const SettingsStore& store) {
  StoreSnapshot s;
  s.values = store.values();
  for (const DiaryEntry& e : store.diary()) s.rows.insert(e.startMs);
  s.clears = store.clears();
  return s;
}

bool CountedKeys::Has(std::string_view key) const {
  return !key.empty() && (key == count || key == totalTime || key == totalSize || key == maxTime || key == maxSize);
}

bool MergeShared(SettingsStore& ours, const StoreSnapshot& base, const SettingsStore& theirs,
                 const CountedKeys& counted) {
  const bool cleared = ours.clears() != base.clears;
  Values target = cleared ? Values{} : theirs.values();
  std::vector<DiaryEntry> rows = cleared ? std::vector<DiaryEntry>{} : theirs.diary();

  // Keys: this copy's where it changed them (after its own clear, every key it holds is new).
  for (const auto& [key, value] : ours.values()) {
    if (counted.Has(key)) continue;
    auto b = base.values.find(key);
    if (cleared || b == base.values.end() || b->second != value) target[key] = value;
  }
  for (const auto& [key, value] : base.values)
    if (!counted.Has(key) && !ours.HasKey(key)) target.erase(key);

  // Rows this copy added since the snapshot. One the shared copy has already (an earlier write of
  // this copy that reached it after all) is not counted again; another session that began in the
  // same millisecond elsewhere moves a millisecond earlier, as the session's own close does.
  for (const DiaryEntry& e : ours.diary()) {
    if (!cleared && base.rows.count(e.startMs)) continue;
    DiaryEntry row = e;
    bool present = false;
    while (const DiaryEntry* there = RowAt(rows, row.startMs)) {
      if (*there == row) {
        present = true;
        break;
      }
      --row.startMs;
    }
    if (present || DiaryEntryProblem(row) != nullptr || rows.size() >= DiaryBounds::maxRows) continue;
    Insert(rows, row);
    Count(target, counted, row);
  }

  // This copy becomes the target: by single changes where it holds no row the target lacks, else
  // cleared and refilled (a clear elsewhere, a row moved).
  bool subset = true;
  for (const DiaryEntry& e : ours.diary()) {
    const DiaryEntry* there = RowAt(rows, e.startMs);
    if (!there || !(*there == e)) {
      subset = false;
      break;
    }
  }
  {
    SettingsStore::Batch batch(ours);
    if (!subset) {
      ours.DeleteAll();
      for (const auto& [key, value] : target) SetValue(ours, key, value);
      // Sorted, unique, each accepted and within the bound (checked as they were gathered).
      [[maybe_unused]] const bool added = ours.AddDiaryEntries(rows);
    } else {
      std::vector<std::string> gone;
      for (const auto& [key, value] : ours.values())
        if (!target.count(key)) gone.push_back(key);
      for (const std::string& key : gone) ours.DeleteKey(key);
      for (const auto& [key, value] : target) {
        auto it = ours.values().find(key);
        if (it == ours.values().end() || it->second != value) SetValue(ours, key, value);
      }
      std::vector<DiaryEntry> missing;
      for (const DiaryEntry& e : rows)
        if (!ours.HasDiaryEntry(e.startMs)) missing.push_back(e);
      [[maybe_unused]] const bool added = ours.AddDiaryEntries(std::move(missing));
    }
  }
  return !StoreSnapshot::Of(ours).SameContent(StoreSnapshot::Of(theirs));
}

bool SharedStoreCopy::Prepare(Shared shared, const SettingsStore* theirs) {
  bool cleared = ours_.clears() != base_.clears;
  if (cleared) {
    const std::string mark = copyId_ + "-" + std::to_string(ours_.clears());
    if (shared == Shared::Changed && theirs && theirs->GetString(kClearKey) == mark) {
      // The last write, reported failed, reached the shared copy: agreed on after all.
      base_ = written_;
      cleared = false;
    } else if (ours_.GetString(kClearKey) != mark) {
      ours_.SetString(kClearKey, mark);
    }
  }
  bool write = true;
  failed_ = base_;
  if (shared == Shared::Changed && theirs) {
    write = MergeShared(ours_, base_, *theirs, counted_);
    // Should the write not land, the shared copy stays as read: the next merge is against it, with
    // a clear made here still to come.
    failed_ = StoreSnapshot::Of(*theirs);
    failed_.clears = cleared ? base_.clears : ours_.clears();
  } else if (shared == Shared::Unchanged) {
    write = cleared || !StoreSnapshot::Of(ours_).SameContent(base_);
  }
  written_ = StoreSnapshot::Of(ours_);
  if (!write) base_ = written_;
  return write;
}

void SharedStoreCopy::Done(bool written) { base_ = written ? written_ : failed_; }

}  // namespace lull
