// A closed session into the store: the five statistics and the diary row are one decision in one
// batch, so no count is ever written without its row. The diary keeps the latest
// DiaryBounds::maxRows sessions; a session closed at that size rolls the oldest row off, and that
// row's time and size leave the totals with it: the count stays the number of rows and the rows'
// seconds keep adding up to the total time. The longest time and largest size stay as they are: they
// are records, not sums.
// Surface: FitSessionRow, StoreSession, AddToTotals, TakeFromTotals.
#pragma once

#include "platform/services/diary_entry.h"

namespace lull {

class SettingsStore;

// The row as the diary can hold it. A wall-clock span the diary refuses (the clock jumped forward
// more than a week during the session, or stands outside the years it keeps) becomes the counted
// seconds ending at the close, the interval the health store is given; counted seconds and size
// beyond the bounds are cut to them (the totals take the row's figures, so they still agree).
DiaryEntry FitSessionRow(DiaryEntry row);

// Adds `row` (moved a millisecond earlier while its start is taken) and its figures to the totals in
// one batch; false, and nothing changes, when DiaryEntryProblem still refuses the row.
[[nodiscard]] bool StoreSession(SettingsStore& store, DiaryEntry row);

// One session's figures added to, or taken from, the five statistics (the maxima only rise).
void AddToTotals(SettingsStore& store, const DiaryEntry& row);
void TakeFromTotals(SettingsStore& store, const DiaryEntry& row);

}  // namespace lull
