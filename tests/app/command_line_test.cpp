// The command line and the files it names: every numeric option takes only finite values in its
// range, and a bad value or a file the program cannot use is refused with one line and exit 2,
// before any window opens; nothing ends in an abort.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/app_paths.h"
#include "app/command_line.h"
#include "tests/app/scenario_files.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

// The arguments as a trace line.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += a + " ";
  return shown;
}

TEST(CommandLine, NumericOptionsTakeOnlyFiniteValuesInTheirRange) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int width = 0, height = 0;
    float after = 3;
  };
  const Case cases[] = {
      {{"--window", "720x1280"}, true, 720, 1280},
      {{"--window", "100X16384"}, true, 100, 16384},
      {{"--window", "4294968016x1280"}, false},  // 2^32 + 720 would wrap to 720
      {{"--window", "720x4294968016"}, false},
      {{"--window", "99x1280"}, false},
      {{"--window", "720x16385"}, false},
      {{"--window", "-720x1280"}, false},
      {{"--window", "+720x1280"}, false},
      {{"--window", "720x1280x3"}, false},
      {{"--window", "720 x1280"}, false},
      {{"--window", "x1280"}, false},
      {{"--window", "720x"}, false},
      {{"--after", "0"}, true, 0, 0, 0},
      {{"--after", "2.5"}, true, 0, 0, 2.5f},
      {{"--after", "3600"}, true, 0, 0, 3600},
      {{"--after", "nan"}, false},
      {{"--after", "NAN"}, false},
      {{"--after", "inf"}, false},
      {{"--after", "-inf"}, false},
      {{"--after", "1e39"}, false},  // beyond a float: would read as infinity
      {{"--after", "3601"}, false},
      {{"--after", "-1"}, false},
      {{"--after", "3s"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    std::string error;
    const std::optional<CommandLine> cmd = ParseCommandLine(c.args, error);
    EXPECT_EQ(cmd.has_value(), c.ok) << error;
    if (!cmd) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.find('\n'), std::string::npos);
      continue;
    }
    EXPECT_EQ(cmd->windowWidth, c.width);
    EXPECT_EQ(cmd->windowHeight, c.height);
    EXPECT_EQ(cmd->screenshotAfter, c.after);
  }
}

TEST(CommandLine, EveryOptionKeepsItsSpellingAndItsWords) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" when accepted
  };
  const Case cases[] = {
      {{"--scene", "float", "--language", "German", "--data-dir", "d", "--assets-dir", "a", "--newsletter-url", "n",
        "--analytics-endpoint", "e", "--screenshot", "s.png", "--script", "p.json", "--fullscreen", "--show-fps"},
       ""},
      {{"sim", "x.json", "--language", "Japanese"}, ""},
      {{"--scene"}, "--scene needs a value"},
      {{"--language", ""}, "--language needs a value"},
      {{"--scene", "float", "--data-dir"}, "--data-dir needs a value"},
      {{"sim"}, "sim needs a value"},
      {{"sim", ""}, "sim needs a value"},
      {{"--fullscreen", "sim", "x.json"}, "unknown option 'sim'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--scene", "float", "stray"}, "unknown option 'stray'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    std::string error;
    const std::optional<CommandLine> cmd = ParseCommandLine(c.args, error);
    EXPECT_EQ(cmd.has_value(), c.error.empty());
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  const CommandLine all = *ParseCommandLine(cases[0].args, error);
  EXPECT_EQ(all.scene + all.language + all.dataDir + all.assetsDir + all.newsletterUrl + all.analyticsEndpoint +
                all.screenshot + all.script,
            "floatGermandanes.pngp.json");
  EXPECT_TRUE(all.fullscreen && all.showFps && !all.help && !all.version);
  const CommandLine sim = *ParseCommandLine(cases[1].args, error);
  EXPECT_EQ(sim.sim, "x.json");
  EXPECT_EQ(sim.language, "Japanese");
  EXPECT_TRUE(ParseCommandLine({"-h"}, error)->help);
  EXPECT_TRUE(ParseCommandLine({"--version"}, error)->version);
  // Given twice, the last one counts.
  const CommandLine twice = *ParseCommandLine({"--window", "720x1280", "--window", "800x600"}, error);
  EXPECT_EQ(twice.windowWidth, 800);
  EXPECT_EQ(twice.windowHeight, 600);
}

TEST(CommandLine, TheUsageTextListsEveryOptionWithItsValue) {
  const std::string usage = UsageText();
  for (const char* shown :
       {"--scene NAME", "--language NAME", "--window WxH", "--fullscreen", "--data-dir DIR", "--assets-dir DIR",
        "--newsletter-url URL", "--analytics-endpoint URL", "--show-fps", "--screenshot FILE.png", "--after SECONDS",
        "--script SCENARIO.json", "--help", "--version", "sim SCENARIO.json", "0 to 3600", "100 to 16384"})
    EXPECT_NE(usage.find(shown), std::string::npos) << shown << " in\n" << usage;
}

TEST(CommandLine, TheFrameRateReadoutIsOffUnlessAskedFor) {
  std::string error;
  EXPECT_FALSE(ParseCommandLine({}, error)->showFps);
  EXPECT_TRUE(ParseCommandLine({"--show-fps"}, error)->showFps);
}

TEST(CommandLine, AnAssetsFolderMustHoldWhatEveryStartReads) {
  namespace fs = std::filesystem;
  const testing::ScratchDir scratch("assets-check");
  const fs::path& root = scratch.path();
  fs::create_directories(root / "complete/shaders");
  for (const char* f : {"complete/english.xml", "complete/shaders/blob.vert", "complete/shaders/blob.frag"})
    std::ofstream(root / f) << "x";
  fs::create_directories(root / "no_shaders");
  std::ofstream(root / "no_shaders/english.xml") << "x";

  EXPECT_EQ(AssetsDirProblem((root / "complete").string()), std::nullopt);
  EXPECT_EQ(AssetsDirProblem(testing_app::Env("LULL_ASSETS_DIR", "assets")), std::nullopt) << "the shipped folder";
  EXPECT_EQ(AssetsDirProblem((root / "no_shaders").string()), "it holds no shaders/blob.vert");
  EXPECT_EQ(AssetsDirProblem((root / "nowhere").string()), "no such folder");
  EXPECT_EQ(AssetsDirProblem((root / "complete/english.xml").string()), "no such folder");
  for (const char* bad : {"\xff", "as\xc3sets", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
    EXPECT_EQ(AssetsDirProblem((root / bad).string()), "the folder's name is not valid UTF-8") << bad;
}

using testing_app::RunProgram;

TEST(CommandLine, BadInputIsRefusedWithOneLineAndExitTwo) {
  const testing::ScratchDir scratch("bad-input");
  const std::string dir = scratch.path().string() + "/";
  const std::string huge = dir + "lull_huge_number.json";
  std::ofstream(huge) << R"({"steps": [{"wait": 1e400}]})";
  const std::string shot = dir + "lull_never.png";
  struct Case {
    std::string args;
    std::string starts;  // the one line's start
  };
  const Case cases[] = {
      {"--after nan --screenshot " + shot, "lull: --after expects"},
      {"--after inf --screenshot " + shot, "lull: --after expects"},
      {"--after 1e39 --screenshot " + shot, "lull: --after expects"},
      {"--window 4294968016x1280", "lull: --window expects"},
      {"--script " + huge + " --screenshot " + shot, "lull: " + huge + ": steps[0].wait: "},
      {"--assets-dir " + dir + "lull_no_such_folder --screenshot " + shot,
       "lull: --assets-dir: not an assets folder: no such folder"},
      {"--assets-dir \"$(printf '" + dir + "\\377')\" --screenshot " + shot,
       "lull: --assets-dir: not an assets folder: the folder's name is not valid UTF-8"},
      {"sim " + huge, huge + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto [status, out] = RunProgram(c.args);
    EXPECT_EQ(status, 2) << out;
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
  }
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace lull
