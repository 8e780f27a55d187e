#include "core/diary_merge.h"

#include <algorithm>
#include <numeric>

#include "core/stored_session.h"
#include "platform/services/diary_file.h"
#include "platform/services/settings_store.h"

namespace lull {

namespace {

std::string Place(size_t i) { return "sessions[" + std::to_string(i) + "]"; }

std::string Seconds(int64_t ms) { return std::to_string((ms + 999) / 1000) + " s"; }

// The time two sessions share; `a` starts no later than `b`.
int64_t Shared(const DiaryEntry& a, const DiaryEntry& b) { return std::min(a.endMs, b.endMs) - b.startMs; }

}  // namespace

DiaryMergeResult MergeDiary(SettingsStore& store, std::vector<DiaryEntry> sessions, int64_t nowMs) {
  DiaryMergeResult result;
  // In the order they were closed (the float totals then sum as the closes summed them), each with
  // its place in the file for a refusal to name.
  std::vector<size_t> order(sessions.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sessions[a].startMs < sessions[b].startMs; });

  // One walk beside the diary (sorted by start) sorts out the starts it holds and the file's repeats.
  const std::vector<DiaryEntry>& diary = store.diary();
  std::vector<size_t> fresh;
  fresh.reserve(order.size());
  size_t d = 0;
  for (size_t i : order) {
    const int64_t start = sessions[i].startMs;
    while (d < diary.size() && diary[d].startMs < start) ++d;
    const bool held = d < diary.size() && diary[d].startMs == start;
    if (held || (!fresh.empty() && sessions[fresh.back()].startMs == start)) {
      ++result.alreadyThere;
      continue;
    }
    if (start > nowMs + kMaxClockSkewMs) {
      result.refused = Place(i) + " starts at " + FormatUtcMs(start) +
                       ", more than a day after this computer's clock (" + FormatUtcMs(nowMs) + ")";
      return result;
    }
    fresh.push_back(i);
  }

  // Overlaps: in start order, the earlier row that reaches furthest is the one a later row shares the
  // most with. Rows of the diary are only held against the file's, never against each other.
  const DiaryEntry* reachDiary = nullptr;
  const DiaryEntry* reachFile = nullptr;
  size_t reachFileAt = 0;
  size_t a = 0, b = 0;
  while (b < fresh.size()) {
    if (a < diary.size() && diary[a].startMs < sessions[fresh[b]].startMs) {
      const DiaryEntry& row = diary[a++];
      if (reachFile && Shared(*reachFile, row) > kMaxOverlapMs) {
        result.refused = Place(reachFileAt) + " overlaps the session of " + FormatUtcMs(row.startMs) +
                         " in the diary by " + Seconds(Shared(*reachFile, row)) + " (one session at a time)";
        return result;
      }
      if (!reachDiary || row.endMs > reachDiary->endMs) reachDiary = &row;
      continue;
    }
    const size_t i = fresh[b++];
    const DiaryEntry& row = sessions[i];
    if (reachDiary && Shared(*reachDiary, row) > kMaxOverlapMs) {
      result.refused = Place(i) + " overlaps the session of " + FormatUtcMs(reachDiary->startMs) + " in the diary by " +
                       Seconds(Shared(*reachDiary, row)) + " (one session at a time)";
      return result;
    }
    if (reachFile && Shared(*reachFile, row) > kMaxOverlapMs) {
      result.refused = Place(i) + " overlaps " + Place(reachFileAt) + " by " + Seconds(Shared(*reachFile, row)) +
                       " (one session at a time)";
      return result;
    }
    if (!reachFile || row.endMs > reachFile->endMs) {
      reachFile = &row;
      reachFileAt = i;
    }
  }
  // The diary's rows after the file's last start can still overlap it.
  for (; a < diary.size() && reachFile; ++a) {
    if (Shared(*reachFile, diary[a]) > kMaxOverlapMs) {
      result.refused = Place(reachFileAt) + " overlaps the session of " + FormatUtcMs(diary[a].startMs) +
                       " in the diary by " + Seconds(Shared(*reachFile, diary[a])) + " (one session at a time)";
      return result;
    }
    if (diary[a].startMs >= reachFile->endMs) break;
  }

  // Room for the latest sessions of both: the oldest of the union give way.
  size_t over =
      diary.size() + fresh.size() > DiaryBounds::maxRows ? diary.size() + fresh.size() - DiaryBounds::maxRows : 0;
  size_t rolled = 0, skipped = 0;
  for (; over > 0; --over) {
    if (skipped < fresh.size() && (rolled == diary.size() || sessions[fresh[skipped]].startMs < diary[rolled].startMs))
      ++skipped;
    else
      ++rolled;
  }
  result.tooOld = static_cast<int>(skipped);
  result.rolledOff = static_cast<int>(rolled);

  std::vector<DiaryEntry> rows;
  rows.reserve(fresh.size() - skipped);
  for (size_t k = skipped; k < fresh.size(); ++k) rows.push_back(std::move(sessions[fresh[k]]));
  const std::vector<DiaryEntry> gone(diary.begin(), diary.begin() + static_cast<std::ptrdiff_t>(rolled));

  SettingsStore::Batch batch(store);
  // The rows that give way are older than every row added: they leave the room the others take.
  if (!store.AddDiaryEntries(rows, rolled)) {
    result.refused = "the diary could not take its rows";
    return result;
  }
  result.added = static_cast<int>(rows.size());
  for (const DiaryEntry& row : gone) TakeFromTotals(store, row);
  for (const DiaryEntry& row : rows) AddToTotals(store, row);
  return result;
}

}  // namespace lull
