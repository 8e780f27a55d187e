// The developer log's memory: a process that logs for days keeps only a bounded, ordered tail.
#include "platform/services/log.h"

#include <gtest/gtest.h>

#include <string>

namespace lull {
namespace {

TEST(LogTest, KeepsABoundedTailOfTheLatestLinesInOrder) {
  // Written counts around the point where the first batch is dropped, and far past it.
  const size_t written[] = {10, Log::kTailLines, Log::kTailLines + Log::kTailLines / 4,
                            Log::kTailLines + Log::kTailLines / 4 + 1, 100'000};
  for (size_t n : written) {
    SCOPED_TRACE(n);
    Log log;
    log.echoToStderr = false;
    for (size_t i = 0; i < n; ++i) log.Write("line " + std::to_string(i));
    const auto& lines = log.lines();
    EXPECT_LE(lines.size(), Log::kTailLines + Log::kTailLines / 4);
    EXPECT_GE(lines.size(), std::min(n, Log::kTailLines)) << "dropped more than the old lines";
    EXPECT_EQ(lines.size() + log.droppedLines(), n);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().line, "line " + std::to_string(n - 1));
    // The kept lines are the newest ones, without a gap.
    const size_t first = n - lines.size();
    for (size_t i = 0; i < lines.size(); i += 997) EXPECT_EQ(lines[i].line, "line " + std::to_string(first + i));
    EXPECT_EQ(log.Count("line " + std::to_string(n - 1)), 1);
  }
}

TEST(LogTest, QuietLinesAreKeptButNotEchoed) {
  // A developer's line stays in the log (the simulator's report, the tests) but not on the console.
  Log log;
  log.quietPrefixes = {"Reference screen size:"};
  ::testing::internal::CaptureStderr();
  log.Write("Reference screen size: (639.0, 1136.0)");
  log.Write("No sound device: the default output device could not be opened");
  const std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(log.Contains("Reference screen size: (639.0, 1136.0)"));
  EXPECT_EQ(echoed, "No sound device: the default output device could not be opened\n");
}

}  // namespace
}  // namespace lull
