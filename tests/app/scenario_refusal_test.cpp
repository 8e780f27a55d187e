// Both ways of playing a scenario file, `lull sim` and the desktop's --script, refuse the same hostile
// files the same way: exit 2, one line on stderr naming the place, before any window opens.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "tests/testing/program_home.h"

namespace lull {
namespace {

struct Outcome {
  int exit = -1;
  std::string out;
};

// Runs the program in a home of its own: should a refusal come late, what the program wrote goes with it.
Outcome RunLull(const std::string& args) {
  const testing::ProgramHome home;
  std::string cmd = home.ShellPrefix() + LULL_BINARY + " " + args + " 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  std::array<char, 4096> buf;
  while (fgets(buf.data(), buf.size(), p)) o.out += buf.data();
  int status = pclose(p);
  o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

TEST(ScenarioRefusalTest, SimAndScriptBothExitTwoWithOneLineNamingThePlace) {
  struct Case {
    const char* scenario;
    const char* place;  // what the one line says after the file name
  };
  const std::string deep =
      R"({"store": {"x": ["string", )" + std::string(100000, '[') + std::string(100000, ']') + "]}}";
  const Case cases[] = {
      {R"({"steps": [{"wait": 1e400}]})", "steps[0].wait: number 1e400"},
      {R"({"store": {"x": ["float", 1e309]}})", "store[\"x\"][1]: number 1e309"},
      {deep.c_str(), "store[\"x\"][1][0]"},
      {R"({"steps": [{"wait": 3e7}]})", "steps[0].wait: expects a number of seconds"},
      {R"({"steps": [{"press": [1e38, 1e38]}]})", "steps[0].press: expects [x, y] within"},
      {R"({"fps": 4294967356})", "fps: whole number 4294967356"},
      {R"({"scnee": "sandbox"})", "scnee: unknown key"},
  };
  const testing::ScratchDir scratch("hostile");
  const std::string dir = scratch.path().string() + "/";
  for (const Case& c : cases) {
    const std::string path = dir + "hostile_scenario.json";
    std::ofstream(path, std::ios::trunc) << c.scenario;
    const std::string sim = "sim " + path;
    const std::string script =
        "--data-dir " + dir + "hostile_data --script " + path + " --screenshot " + dir + "hostile.png";
    for (const std::string& args : {sim, script}) {
      Outcome o = RunLull(args);
      EXPECT_EQ(o.exit, 2) << args << " on " << c.place << "\n" << o.out.substr(0, 300);
      EXPECT_NE(o.out.find(path + ": " + c.place), std::string::npos) << args << "\n" << o.out.substr(0, 300);
      EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << args << "\n" << o.out.substr(0, 300);
    }
  }
}

}  // namespace
}  // namespace lull
