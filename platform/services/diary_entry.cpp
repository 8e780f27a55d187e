/*
 * Checks one diary row field by field and returns the text of the first rule it breaks, or null
 * when it breaks none. The order matters to the messages: the span is checked before the counted
 * seconds are measured against it.
 */
#include "platform/services/diary_entry.h"

#include <cmath>

namespace lull {

namespace {
// NaN and infinities fail here, so callers need no check of their own; both ends of the range
// pass.
bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }
}  // namespace

const char* DiaryEntryProblem(const DiaryEntry& e) {
  using B = DiaryBounds;
  if (e.startMs < B::minStartMs || e.startMs > B::maxStartMs) return "the start is not between the years 1900 and 9999";
  if (e.endMs < e.startMs) return "the end comes before the start";
  // Exactly seven days, 604800000 ms, still passes.
  if (static_cast<double>(e.endMs - e.startMs) > B::maxSeconds * 1000) return "the session lasts more than a week";
  if (!Within(e.seconds, 0, B::maxSeconds)) return "the counted seconds are out of range";
  // Counted time is touching time inside the span; a millisecond of rounding on each end is allowed.
  if (static_cast<double>(e.seconds) > static_cast<double>(e.endMs - e.startMs) / 1000 + 0.01)
    return "more seconds are counted than the session lasted";
  if (!Within(e.size, 0, B::maxSize)) return "the size is out of range";
  if (!Within(e.difficultyValue, 0, 1)) return "the difficulty is not between 0 and 1";
  if (!Within(e.minSpeed, 0, B::maxSpeed) || !Within(e.maxSpeed, 0, B::maxSpeed) || e.minSpeed > e.maxSpeed)
    return "the speed band is out of range";
  if (!Within(e.lengthMinutes, 0, B::maxLengthMinutes)) return "the session length is out of range";
  if (e.steadiness && !Within(*e.steadiness, 0, 100)) return "the steadiness is not between 0 and 100";
  if (e.difficulty.size() > B::maxDifficultyBytes) return "the difficulty name is too long";
  // None of these characters has a meaning in CSV, which lets DiaryCsv write the name unquoted. An
  // empty name passes.
  for (char c : e.difficulty) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return "the difficulty name holds other characters than letters, digits and '_'";
  }
  return nullptr;
}

}  // namespace lull
