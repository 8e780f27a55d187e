// `lull sim` writes its report as JSON whatever text from outside it quotes: here a shipped folder
// whose name is not UTF-8 reaches the log and the crash reports through "Couldn't open ...".
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace lull {
namespace {

TEST(SimOutsideTextTest, AShippedFolderNamedInBytesThatAreNotUtf8StillGivesAJsonReport) {
  const std::string scenario = ::testing::TempDir() + "outside_text_scenario.json";
  std::ofstream(scenario) << R"({"steps": [{"wait": 0.1}]})";
  // Quoted for the shell; the folder does not exist, so the language file cannot be opened.
  const std::string folder = "/nonexistent/assets-\xff\xfe";
  const std::string cmd = std::string(LULL_BINARY) + " sim '" + scenario + "' --assets-dir '" + folder + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << out.substr(0, 200);
  const std::string expected = "Couldn't open /nonexistent/assets-\uFFFD\uFFFD/english.xml";
  ASSERT_EQ(report.at("crash_reports").size(), 1u) << report.at("crash_reports").dump();
  EXPECT_EQ(report.at("crash_reports")[0].at("message"), expected);
  bool logged = false;
  for (const nlohmann::json& line : report.at("log")) logged = logged || line.at("line") == expected;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace lull
