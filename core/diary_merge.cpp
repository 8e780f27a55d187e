#include "core/diary_merge.h"

#include <algorithm>

#include "core/touch_sensor.h"
#include "platform/services/settings_store.h"

namespace lull {

DiaryMergeResult MergeDiary(SettingsStore& store, std::vector<DiaryEntry> sessions) {
  // In the order they were closed: the float totals then sum as the closes summed them.
  std::stable_sort(sessions.begin(), sessions.end(),
                   [](const DiaryEntry& a, const DiaryEntry& b) { return a.startMs < b.startMs; });
  DiaryMergeResult result;
  SettingsStore::Batch batch(store);
  for (const DiaryEntry& e : sessions) {
    if (!store.AddDiaryEntry(e)) {
      ++result.alreadyThere;
      continue;
    }
    ++result.added;
    store.SetFloat(TouchSensor::keyTotalTime, store.GetFloat(TouchSensor::keyTotalTime, 0) + e.seconds);
    store.SetFloat(TouchSensor::keyTotalSize, store.GetFloat(TouchSensor::keyTotalSize, 0) + e.size);
    store.SetFloat(TouchSensor::keyMaxTime, std::max(e.seconds, store.GetFloat(TouchSensor::keyMaxTime, 0)));
    store.SetFloat(TouchSensor::keyMaxSize, std::max(e.size, store.GetFloat(TouchSensor::keyMaxSize, 0)));
    store.SetInt(TouchSensor::keyCount, store.GetInt(TouchSensor::keyCount, 0) + 1);
  }
  return result;
}

}  // namespace lull
