// One stored session as the practice diary keeps it: when it ran (UTC), what it counted and the
// settings it ran with. Plain data; the settings store keeps the rows beside its keys and commits
// them in the same transactions. DiaryEntryProblem is the one rule of what a row may hold, shared by
// the store's reader and the import of a diary file.
// Surface: DiaryEntry, DiaryBounds, DiaryEntryProblem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lull {

struct DiaryEntry {
  int64_t startMs = 0;        // first counted touch, milliseconds since 1970-01-01 UTC (the row's key)
  int64_t endMs = 0;          // the close, milliseconds since 1970-01-01 UTC
  float seconds = 0;          // counted touching time, seconds of game time
  float size = 0;             // the session's size, size units
  std::string difficulty;     // string id of the nearest difficulty preset ("id_difficulty_medium")
  float difficultyValue = 0;  // the difficulty setting, 0..1
  float minSpeed = 0;         // the good band, reference units per frame
  float maxSpeed = 0;
  float lengthMinutes = 0;     // the session length setting, minutes; 31 or more means unlimited
  bool lengthReached = false;  // a length applied and the counted time reached it
  bool guided = false;         // guided instructions were switched on
  // Percent (0..100) of the counted time whose pace was in the band; none for rows written before
  // the sensor kept it, and none is shown for them.
  std::optional<float> steadiness;

  bool operator==(const DiaryEntry&) const = default;
};

// What a row may hold. Wider than any session a person sits, narrow enough that sums of a lifetime
// of rows stay finite and a date stays a date.
struct DiaryBounds {
  static constexpr int64_t minStartMs = -2208988800000;   // 1900-01-01T00:00:00Z
  static constexpr int64_t maxStartMs = 253402214400000;  // 9999-12-31T00:00:00Z
  static constexpr double maxSeconds = 7 * 24 * 3600;     // one session, counted or wall-clock
  static constexpr double maxSize = 1e6;                  // size units
  static constexpr double maxSpeed = 1e4;                 // reference units per frame
  static constexpr double maxLengthMinutes = 1000;
  static constexpr size_t maxDifficultyBytes = 64;
  static constexpr size_t maxRows = 100000;  // in one file or one store
};

// Null when the entry is one the diary can hold, else why not ("seconds is negative").
const char* DiaryEntryProblem(const DiaryEntry& e);

}  // namespace lull
