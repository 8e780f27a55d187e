/*
 * Brings a closed session's figures within the diary's bounds and records it. FitSessionRow works
 * on its own copy and touches no store; StoreSession does not call it, so a caller that wants the
 * repair runs it first. StoreSession settles the key before opening its batch, then changes rows
 * and totals together.
 */
#include "core/stored_session.h"

#include <algorithm>
#include <cmath>

#include "core/touch_sensor.h"
#include "platform/services/settings_store.h"

namespace lull {

namespace {
// NaN and both infinities become 0, not the upper bound.
float Bounded(float v, double hi) { return std::isfinite(v) ? std::clamp(v, 0.f, static_cast<float>(hi)) : 0.f; }
}  // namespace

DiaryEntry FitSessionRow(DiaryEntry row) {
  using B = DiaryBounds;
  row.seconds = Bounded(row.seconds, B::maxSeconds);
  row.size = Bounded(row.size, B::maxSize);
  // Rounded up so the span never falls short of the counted time: 2.0004 s gives 2001 ms.
  const auto spanMs = static_cast<int64_t>(std::ceil(static_cast<double>(row.seconds) * 1000));
  // The lower limit leaves room for the span, so the start computed below cannot precede
  // minStartMs.
  row.endMs = std::clamp(row.endMs, B::minStartMs + spanMs, B::maxStartMs);
  if (row.startMs > row.endMs || DiaryEntryProblem(row) != nullptr) row.startMs = row.endMs - spanMs;
  return row;
}

bool StoreSession(SettingsStore& store, DiaryEntry row) {
  // The start is the row's key; two sessions closed within a millisecond of wall clock (a stalled
  // clock) still make two rows.
  while (store.HasDiaryEntry(row.startMs) && row.startMs > DiaryBounds::minStartMs) --row.startMs;
  // The key can still be taken here only when the search stopped at minStartMs.
  if (DiaryEntryProblem(row) != nullptr || store.HasDiaryEntry(row.startMs)) return false;
  SettingsStore::Batch batch(store);
  if (store.diary().size() >= DiaryBounds::maxRows) {
    // Copied before the removal, since its figures are needed afterwards.
    const DiaryEntry oldest = store.diary().front();
    store.RemoveOldestDiaryEntries(1);
    TakeFromTotals(store, oldest);
  }
  if (!store.AddDiaryEntry(row)) return false;
  AddToTotals(store, row);
  return true;
}

void AddToTotals(SettingsStore& store, const DiaryEntry& row) {
  store.AddFloat(TouchSensor::keyTotalTime, row.seconds);
  store.AddFloat(TouchSensor::keyTotalSize, row.size);
  store.RaiseFloat(TouchSensor::keyMaxTime, row.seconds);
  store.RaiseFloat(TouchSensor::keyMaxSize, row.size);
  store.AddInt(TouchSensor::keyCount, 1);
}

void TakeFromTotals(SettingsStore& store, const DiaryEntry& row) {
  store.AddFloat(TouchSensor::keyTotalTime, -row.seconds);
  store.AddFloat(TouchSensor::keyTotalSize, -row.size);
  store.AddInt(TouchSensor::keyCount, -1);
}

}  // namespace lull
