// Text from outside (a server's status line, a folder name, a file's bytes) reaches the writers of
// the log, the crash reports and the analytics lines. None of them may throw on bytes that are
// not UTF-8, and what they keep and write is the same repaired text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/analytics.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/log.h"
#include "platform/text/utf8_repair.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

struct Outside {
  const char* name;
  std::string raw;
  std::string repaired;
};

const Outside kOutside[] = {
    {"status line", "HTTP/1.1 500 Bad \xff\xfe Reason", "HTTP/1.1 500 Bad \uFFFD\uFFFD Reason"},
    {"folder name", "Couldn't open /tmp/assets-\xe9t\xe9/english.xml",
     "Couldn't open /tmp/assets-\uFFFDt\uFFFD/english.xml"},
    {"truncated at the end", "caf\xc3", "caf\uFFFD"},
    {"valid text",
     "Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x80\x94 \xf0\x9f\x98\x8a",
     "Gr\u00fc\u00dfe \u2014 \U0001F60A"},
};

std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// The files go into a folder not made yet, as the program's state folder on a first start.
class OutsideTextTest : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return (scratch_.file("state") / name).string(); }

  lull::testing::ScratchDir scratch_{"outside-text"};
};

TEST_F(OutsideTextTest, CrashReportsKeepAndWriteRepairedText) {
  Log log;
  log.echoToStderr = false;
  CrashReporter reporter(log);
  reporter.SetFile(File("crashes.jsonl"));
  for (const Outside& o : kOutside) {
    SCOPED_TRACE(o.name);
    EXPECT_NO_THROW(reporter.NotifyError(o.raw));
    ASSERT_FALSE(reporter.reports().empty());
    EXPECT_EQ(reporter.reports().back().message, o.repaired);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().line, o.repaired);
  }
  std::vector<nlohmann::json> lines = ReadJsonLines(File("crashes.jsonl"));
  ASSERT_EQ(lines.size(), std::size(kOutside));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].at("message"), kOutside[i].repaired) << kOutside[i].name;
}

TEST_F(OutsideTextTest, AnalyticsEventsKeepAndWriteRepairedText) {
  Analytics analytics;
  analytics.SetFile(File("analytics.jsonl"));
  for (const Outside& o : kOutside) {
    SCOPED_TRACE(o.name);
    EXPECT_NO_THROW(analytics.SendEvent(o.raw, {{"type", o.raw}, {o.raw, "value"}}));
    ASSERT_FALSE(analytics.events().empty());
    const Analytics::Event& e = analytics.events().back();
    EXPECT_EQ(e.event, o.repaired);
    ASSERT_EQ(e.props.size(), 2u);
    EXPECT_EQ(e.props[0], (std::pair<std::string, std::string>{"type", o.repaired}));
    EXPECT_EQ(e.props[1], (std::pair<std::string, std::string>{o.repaired, "value"}));
  }
  std::vector<nlohmann::json> lines = ReadJsonLines(File("analytics.jsonl"));
  ASSERT_EQ(lines.size(), std::size(kOutside));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kOutside[i].name);
    EXPECT_EQ(lines[i].at("event"), kOutside[i].repaired);
    EXPECT_EQ(lines[i].at("props").at("type"), kOutside[i].repaired);
    EXPECT_EQ(lines[i].at("props").at(kOutside[i].repaired), "value");
  }
}

TEST_F(OutsideTextTest, TheLogKeepsRepairedLines) {
  Log log;
  log.echoToStderr = false;
  for (const Outside& o : kOutside) {
    SCOPED_TRACE(o.name);
    log.Write(o.raw);
    EXPECT_EQ(log.lines().back().line, o.repaired);
    EXPECT_TRUE(log.Contains(o.repaired));
    // Whoever writes the log as JSON (the simulator's report) gets text its writer accepts.
    EXPECT_NO_THROW((void)nlohmann::json(log.lines().back().line).dump());
  }
}

}  // namespace
}  // namespace lull
