// Takes sessions read from a diary file into the store: every session whose start the diary does not
// hold yet becomes a row and is added to the stored totals, as its close would have added it; a
// session already there changes nothing, so a file imported twice adds nothing the second time.
// All of it is one batch: after a killed process the file holds the whole import or none of it.
// Surface: DiaryMergeResult, MergeDiary.
#pragma once

#include <vector>

#include "platform/services/diary_entry.h"

namespace lull {

class SettingsStore;

struct DiaryMergeResult {
  int added = 0;         // sessions that became rows and were added to the totals
  int alreadyThere = 0;  // sessions whose start the diary held
};

DiaryMergeResult MergeDiary(SettingsStore& store, std::vector<DiaryEntry> sessions);

}  // namespace lull
