// The diary as a file a person keeps or hands on: CSV with a header row, or JSON, times in ISO 8601
// UTC with milliseconds ("2026-01-03T08:15:02.250Z"), numbers written so that reading them back gives
// the same floats. ReadDiaryJson takes a JSON export back and refuses, with one line, anything that
// is not one: bad JSON or UTF-8, a duplicate or unknown key, a wrong type, a value out of bounds,
// more than kMaxFileBytes or DiaryBounds::maxRows rows.
// Surface: DiaryCsv, DiaryJson, ReadDiaryJson, FormatUtcMs, ParseUtcMs, kMaxDiaryFileBytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/diary_entry.h"

namespace lull {

inline constexpr size_t kMaxDiaryFileBytes = 32u << 20;  // far above DiaryBounds::maxRows rows of JSON

std::string DiaryCsv(const std::vector<DiaryEntry>& diary);
std::string DiaryJson(const std::vector<DiaryEntry>& diary);

// The entries of a JSON export; on refusal nullopt and `error` says why, naming the place
// ("sessions[3].seconds: expects a number").
std::optional<std::vector<DiaryEntry>> ReadDiaryJson(std::string_view text, std::string& error);

// Milliseconds since 1970 UTC as "YYYY-MM-DDTHH:MM:SS.mmmZ", and back (the fraction optional, one
// to three digits; nullopt for anything else or a date that does not exist).
std::string FormatUtcMs(int64_t ms);
std::optional<int64_t> ParseUtcMs(std::string_view text);

}  // namespace lull
