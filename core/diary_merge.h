// Takes sessions read from a diary file into the store: every session whose start the diary does not
// hold yet becomes a row and is added to the stored totals, as its close would have added it; a
// session already there changes nothing, so a file imported twice adds nothing the second time.
// Rows no clock could make are refused, and with them the whole file: one starting more than a day
// after this computer's clock, or one overlapping another (in the file or in the diary) by more than
// a minute, since one person sits one session at a time. The diary keeps the latest
// DiaryBounds::maxRows sessions, as a close does (core/stored_session.h): a file older than what
// that leaves room for is not added, and the diary's oldest rows make room for newer ones, their
// figures leaving the totals. All of it is one batch: after a killed process the file holds the
// whole import or none of it. Linear in the rows of the diary and the file, whatever their order.
// Surface: DiaryMergeResult, MergeDiary, kMaxClockSkewMs, kMaxOverlapMs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/diary_entry.h"

namespace lull {

class SettingsStore;

inline constexpr int64_t kMaxClockSkewMs = 24 * 3600 * 1000;  // a start this far past now is allowed
inline constexpr int64_t kMaxOverlapMs = 60 * 1000;           // two sessions may share this much time

struct DiaryMergeResult {
  std::string refused;   // why the file was refused whole (the store unchanged); empty when taken
  int added = 0;         // sessions that became rows and were added to the totals
  int alreadyThere = 0;  // sessions whose start the diary held (or the file gave twice)
  int tooOld = 0;        // sessions older than the latest DiaryBounds::maxRows: not added
  int rolledOff = 0;     // rows of the diary dropped to make room for newer sessions
};

// `nowMs`: this computer's clock, milliseconds since 1970 UTC.
DiaryMergeResult MergeDiary(SettingsStore& store, std::vector<DiaryEntry> sessions, int64_t nowMs);

}  // namespace lull
