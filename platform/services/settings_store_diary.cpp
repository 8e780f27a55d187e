// The settings store's diary rows: kept in the mirror sorted by start, queued for the file with the
// keys of their batch, and told again to a file the store waited for (see settings_store.h).
#include <algorithm>
#include <unordered_set>

#include "platform/services/settings_store.h"

namespace lull {

namespace {
auto StartBefore() {
  return [](const DiaryEntry& e, int64_t s) { return e.startMs < s; };
}
}  // namespace

bool SettingsStore::HasDiaryEntry(int64_t startMs) const {
  auto it = std::lower_bound(diary_.begin(), diary_.end(), startMs, StartBefore());
  return it != diary_.end() && it->startMs == startMs;
}

bool SettingsStore::AddDiaryEntry(const DiaryEntry& e) {
  if (DiaryEntryProblem(e) != nullptr || diary_.size() >= DiaryBounds::maxRows) return false;
  // A session closed now is the newest: it goes at the end without a search.
  auto it = diary_.empty() || diary_.back().startMs < e.startMs
                ? diary_.end()
                : std::lower_bound(diary_.begin(), diary_.end(), e.startMs, StartBefore());
  if (it != diary_.end() && it->startMs == e.startMs) return false;
  Record({Op::Kind::AddRow, {}, 0, e, 0});
  diary_.insert(it, e);
  diaryPending_.push_back(e);
  ++diaryVersion_;
  Changed();
  return true;
}

bool SettingsStore::AddDiaryEntries(std::vector<DiaryEntry> rows, size_t dropOldest) {
  dropOldest = std::min(dropOldest, diary_.size());
  const size_t kept = diary_.size() - dropOldest;
  if (rows.size() > DiaryBounds::maxRows - std::min(kept, DiaryBounds::maxRows)) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (DiaryEntryProblem(rows[i]) != nullptr) return false;
    if (i > 0 && rows[i - 1].startMs >= rows[i].startMs) return false;
  }
  // One walk finds a start already there; a second merges. Inserting one by one would move the
  // newer rows once for every older one added.
  for (size_t a = dropOldest, b = 0; a < diary_.size() && b < rows.size();) {
    if (diary_[a].startMs == rows[b].startMs) return false;
    if (diary_[a].startMs < rows[b].startMs) ++a;
    else
      ++b;
  }
  RemoveOldestDiaryEntries(dropOldest);
  if (rows.empty()) return true;
  std::vector<DiaryEntry> merged;
  merged.reserve(diary_.size() + rows.size());
  size_t a = 0, b = 0;
  while (a < diary_.size() || b < rows.size()) {
    if (b == rows.size() || (a < diary_.size() && diary_[a].startMs < rows[b].startMs))
      merged.push_back(std::move(diary_[a++]));
    else
      merged.push_back(rows[b++]);
  }
  diary_ = std::move(merged);
  for (DiaryEntry& e : rows) Record({Op::Kind::AddRow, {}, 0, e, 0});
  diaryPending_.insert(diaryPending_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  ++diaryVersion_;
  Changed();
  return true;
}

void SettingsStore::RemoveOldestDiaryEntries(size_t n) {
  n = std::min(n, diary_.size());
  if (n == 0) return;
  Record({Op::Kind::RemoveOldest, {}, 0, {}, n});
  const size_t firstRemoved = diaryRemoved_.size();
  for (size_t i = 0; i < n; ++i) diaryRemoved_.push_back(diary_[i].startMs);
  // A row the file has not taken yet is not written at all.
  if (!diaryPending_.empty()) {
    const std::unordered_set<int64_t> gone(diaryRemoved_.begin() + static_cast<std::ptrdiff_t>(firstRemoved),
                                           diaryRemoved_.end());
    std::erase_if(diaryPending_, [&](const DiaryEntry& e) { return gone.count(e.startMs) != 0; });
  }
  diary_.erase(diary_.begin(), diary_.begin() + static_cast<std::ptrdiff_t>(n));
  ++diaryVersion_;
  Changed();
}

}  // namespace lull
