// `lull sim` never aborts on text from outside: a shipped folder whose name is not UTF-8 is refused
// with one readable line (exit 2), and text that reaches the report through a file it reads comes
// out repaired (the report writer's own test covers that part).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/testing/program_home.h"

namespace lull {
namespace {

TEST(SimOutsideTextTest, AShippedFolderNamedInBytesThatAreNotUtf8IsRefusedWithOneReadableLine) {
  const testing::ScratchDir dir("outside-text");
  const testing::ProgramHome home;
  const std::string scenario = dir.file("outside_text_scenario.json").string();
  std::ofstream(scenario) << R"({"steps": [{"wait": 0.1}]})";
  // Quoted for the shell.
  const std::string folder = "/nonexistent/assets-\xff\xfe";
  const std::string cmd =
      home.ShellPrefix() + LULL_BINARY + " sim '" + scenario + "' --assets-dir '" + folder + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(out, "lull: --assets-dir: not an assets folder: the folder's name is not valid UTF-8\n");
}

}  // namespace
}  // namespace lull
