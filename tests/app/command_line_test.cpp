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
#include "platform/text/utf8_repair.h"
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
      {{"--scene", "float", "--language", "German", "--data-dir", "d", "--assets-dir", "a", "--newsletter-url",
        "https://n", "--analytics-endpoint", "http://e", "--screenshot", "s.png", "--script", "p.json", "--fullscreen",
        "--show-fps"},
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
            "floatGermandahttps://nhttp://es.pngp.json");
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

TEST(CommandLine, WebAddressesAreHttpOrHttpsWithAHost) {
  struct Case {
    const char* url;
    const char* refusal;  // in the error; empty when taken
  };
  const Case cases[] = {
      {"https://forms.example.org/lull?list=3#x", ""},
      {"http://127.0.0.1:8080/form", ""},
      {"HTTPS://Forms.Example.org", ""},
      {"https://[::1]:8443/form", ""},
      {"https://bücher.example/", ""},
      {"-1", "is not an http:// or https:// address"},
      {"file:///etc/passwd", "is not an http:// or https:// address"},
      {"ftp://example.org/", "is not an http:// or https:// address"},
      {"javascript:alert(1)", "is not an http:// or https:// address"},
      {"https://", "names no host"},
      {"https:///path", "names no host"},
      {"https://:443/", "names no host"},
      {"http://example.org:0/", "port is not a number from 1 to 65535"},
      {"http://example.org:65536/", "port is not a number from 1 to 65535"},
      {"http://example.org:/", "port is empty"},
      {"https://user:secret@example.org/", "user name or password"},
      {"https://exa mple.org/", "a space or a control character"},
      {"https://example.org/\x1b[31m", "a space or a control character"},
      {"https://ex\xff.org/", "not valid UTF-8"},
      {"https://[::1/", "IPv6 host is not closed"},
      {"https://exa$mple.org/", "character no host name has"},
  };
  for (const char* option : {"--newsletter-url", "--analytics-endpoint"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(option) + " " + c.url);
      std::string error;
      const std::optional<CommandLine> cmd = ParseCommandLine({option, c.url}, error);
      EXPECT_EQ(cmd.has_value(), *c.refusal == '\0') << error;
      if (cmd) {
        EXPECT_EQ(std::string(option) == "--newsletter-url" ? cmd->newsletterUrl : cmd->analyticsEndpoint, c.url);
        continue;
      }
      EXPECT_EQ(error.rfind(std::string(option) + ": ", 0), 0u) << error;
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_TRUE(IsValidUtf8(error)) << "the value is echoed repaired";
      EXPECT_EQ(error.find('\x1b'), std::string::npos) << "no control character reaches the terminal";
    }
  }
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
  std::filesystem::create_directory(dir + "folder.json");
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
      {"--newsletter-url -1", "lull: --newsletter-url: '-1' is not a web address"},
      {"--analytics-endpoint file:///etc/passwd", "lull: --analytics-endpoint: 'file:///etc/passwd' is not a web"},
      {"--newsletter-url \"$(printf 'https://a\\377b/')\"", "lull: --newsletter-url: 'https://a\xef\xbf\xbd"},
      // A 100 kB value is shown cut, so the refusal stays one short line.
      {"--newsletter-url \"$(head -c 100000 /dev/zero | tr '\\0' a)\"", "lull: --newsletter-url: 'aaaa"},
      {"--language \"$(head -c 100000 /dev/zero | tr '\\0' a)\"", "lull: --language: unknown language 'aaaa"},
      // Only a data folder that is there is read (a folder at the export's name: DiaryExportSafety).
      {"--export " + dir + "folder.json", "lull: --export: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto [status, out] = RunProgram(c.args);
    EXPECT_EQ(status, 2) << out;
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_LT(out.size(), 600u) << "a value from outside is cut";
    EXPECT_TRUE(IsValidUtf8(out)) << out;
  }
  EXPECT_FALSE(std::filesystem::exists(shot));
}

// Without HOME the data folder is not guessed below the working folder: the program asks for one.
TEST(CommandLine, WithoutHomeTheDataFolderIsAskedFor) {
  const testing::ScratchDir scratch("no-home");
  for (const std::string& args : {std::string("--export x.json"), std::string("--window 360x640")}) {
    SCOPED_TRACE(args);
    const std::string cmd =
        "cd '" + scratch.path().string() + "' && env -u HOME -u XDG_DATA_HOME " LULL_BINARY " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
    EXPECT_NE(out.find("--data-dir"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "nothing made in the working folder";
  }
}

}  // namespace
}  // namespace lull
