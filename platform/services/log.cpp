/*
 * Stores each line with its time, trimming the oldest in batches, and echoes it to stderr when
 * echoing is on and no quiet prefix matches.
 */
#include "platform/services/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/time/time.h"
#include "platform/text/utf8_repair.h"

namespace lull {

void Log::Write(std::string_view line) {
  if (lines_.size() >= kTailLines + kTailLines / 4) {
    // At 10240 lines this drops 2049 and leaves 8191, so the line added below makes exactly
    // kTailLines.
    const size_t drop = lines_.size() - kTailLines + 1;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  // Without a clock the time is 0.
  lines_.push_back({clock_ ? clock_->unscaledTime() : 0.f, ValidUtf8(line)});
  const std::string& kept = lines_.back().line;
  if (!echoToStderr) return;
  for (const std::string& quiet : quietPrefixes)
    if (kept.starts_with(quiet)) return;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(kept.size()), kept.data());
}

bool Log::Contains(std::string_view line) const { return Count(line) > 0; }

int Log::Count(std::string_view line) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.line == line; }));
}

}  // namespace lull
