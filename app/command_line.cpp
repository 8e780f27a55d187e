/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the usage
 * text. Parsing stops at the first bad argument, with error set on each path that returns nullopt.
 * A repeated option overwrites its earlier value, and options left out keep the defaults of the
 * struct. Meaning is not checked here beyond the window size and the delay: scene names, languages
 * and paths are passed on as text.
 */
#include "app/command_line.h"

#include <cstdlib>

namespace lull {

const char* UsageText() {
  return "usage: lull [--scene NAME] [--language NAME] [--window WxH] [--fullscreen]\n"
         "            [--data-dir DIR] [--assets-dir DIR] [--newsletter-url URL]\n"
         "            [--analytics-endpoint URL]\n"
         "            [--screenshot FILE.png [--after SECONDS] [--script SCENARIO.json]]\n"
         "       lull sim SCENARIO.json\n"
         "       lull --help | --version\n"
         "\n"
         "  --scene NAME         start in this scene (exercise, float, rhythm)\n"
         "  --language NAME      use this language instead of the desktop's (English, German, Japanese, ...)\n"
         "  --window WxH         window size in pixels (default 720x1280, scaled to fit the display)\n"
         "  --fullscreen         start fullscreen (F11 toggles)\n"
         "  --data-dir DIR       keep settings and statistics here (default $XDG_DATA_HOME/lull)\n"
         "  --assets-dir DIR     the shipped folder (default: next to the program or its share folder)\n"
         "  --newsletter-url URL the web form the newsletter sign-up posts to (default: none)\n"
         "  --analytics-endpoint URL\n"
         "                       where usage events may be sent (default: kept on this machine only)\n"
         "  --screenshot FILE    render the window, save one frame as PNG after --after seconds, exit\n"
         "  --script FILE        drive the input from a simulator scenario (with --screenshot)\n"
         "  sim FILE             run a scenario headless and print its JSON report\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
  // Takes the argument after the option and moves i onto it, so the loop's own ++i lands on the
  // next option. For {"--scene", "float", "--fullscreen"}, i goes from 0 to 1 here and to 2 in the
  // loop. An empty argument counts as missing.
  auto value = [&](size_t& i, const std::string& opt) -> std::optional<std::string> {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = opt + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string> v;
    // Help and version only set flags and parsing goes on, so a later unknown option still makes
    // the whole line fail.
    if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--version") c.version = true;
    else if (a == "--fullscreen") c.fullscreen = true;
    else if (a == "sim" && i == 0) {
      // The word sim is a command only as the first argument; anywhere else it falls through to
      // the unknown option error.
      if (!(v = value(i, "sim"))) return std::nullopt;
      c.sim = *v;
    } else if (a == "--scene") {
      if (!(v = value(i, a))) return std::nullopt;
      c.scene = *v;
    } else if (a == "--language") {
      if (!(v = value(i, a))) return std::nullopt;
      c.language = *v;
    } else if (a == "--window") {
      if (!(v = value(i, a))) return std::nullopt;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // The fourth conversion catches trailing text: "720x1280" converts three items and passes,
      // "720x1280px" converts four and "720" only one, so both are refused. Each side must lie
      // between 100 and 16384.
      if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 100 ||
          h < 100 || w > 16384 || h > 16384) {
        error = "--window expects WIDTHxHEIGHT, for example 720x1280";
        return std::nullopt;
      }
      c.windowWidth = w;
      c.windowHeight = h;
    } else if (a == "--data-dir") {
      if (!(v = value(i, a))) return std::nullopt;
      c.dataDir = *v;
    } else if (a == "--assets-dir") {
      if (!(v = value(i, a))) return std::nullopt;
      c.assetsDir = *v;
    } else if (a == "--newsletter-url") {
      if (!(v = value(i, a))) return std::nullopt;
      c.newsletterUrl = *v;
    } else if (a == "--analytics-endpoint") {
      if (!(v = value(i, a))) return std::nullopt;
      c.analyticsEndpoint = *v;
    } else if (a == "--screenshot") {
      if (!(v = value(i, a))) return std::nullopt;
      c.screenshot = *v;
    } else if (a == "--after") {
      if (!(v = value(i, a))) return std::nullopt;
      char* end = nullptr;
      c.screenshotAfter = std::strtof(v->c_str(), &end);
      // strtof leaves end at the first character it could not use, so "2.5" ends at the terminator
      // and passes, while "2s" stops at the s and is refused. Zero is allowed.
      if (!end || *end || c.screenshotAfter < 0) {
        error = "--after expects a number of seconds";
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!(v = value(i, a))) return std::nullopt;
      c.script = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return c;
}

}  // namespace lull
