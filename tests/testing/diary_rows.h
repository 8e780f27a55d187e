// A diary row as a closed session leaves it, for the tests that fill a diary: a session at the
// medium difficulty with a ten-minute length, `seconds` counted between `startMs` and `endMs`. A
// test changes on the row only what its own case is about.
#pragma once

#include <cstdint>

#include "platform/services/diary_entry.h"

namespace lull::testing {

inline DiaryEntry DiaryRow(int64_t startMs, int64_t endMs, float seconds) {
  DiaryEntry e;
  e.startMs = startMs;
  e.endMs = endMs;
  e.seconds = seconds;
  e.size = 3;
  e.difficulty = "id_difficulty_medium";
  e.difficultyValue = 0.5f;
  e.minSpeed = 1;
  e.maxSpeed = 6;
  e.lengthMinutes = 10;
  return e;
}

}  // namespace lull::testing
