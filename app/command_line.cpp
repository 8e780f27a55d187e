#include "app/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace lull {

namespace {

// A whole number of pixels, digits only, within [lo, hi].
std::optional<int> ParsePixels(std::string_view text, int lo, int hi) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

// A finite decimal number of seconds within [0, hi]; NaN, infinities and anything out of range fail.
std::optional<float> ParseSeconds(const std::string& text, float hi) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  if (errno == ERANGE || !end || *end || !std::isfinite(v) || v < 0 || v > hi) return std::nullopt;
  return v;
}

}  // namespace

const char* UsageText() {
  return "usage: lull [--scene NAME] [--language NAME] [--window WxH] [--fullscreen]\n"
         "            [--data-dir DIR] [--assets-dir DIR] [--newsletter-url URL]\n"
         "            [--analytics-endpoint URL] [--show-fps]\n"
         "            [--screenshot FILE.png [--after SECONDS] [--script SCENARIO.json]]\n"
         "       lull [--data-dir DIR] --export FILE.csv|FILE.json | --import FILE.json\n"
         "       lull sim SCENARIO.json\n"
         "       lull --help | --version\n"
         "\n"
         "  --scene NAME         start in this scene (exercise, float, rhythm)\n"
         "  --language NAME      use this language instead of the desktop's (English, German, Japanese, ...)\n"
         "  --window WxH         window size in pixels, 100 to 16384 each (default 720x1280, scaled to fit\n"
         "                       the display)\n"
         "  --fullscreen         start fullscreen (F11 toggles)\n"
         "  --data-dir DIR       keep settings and statistics here (default $XDG_DATA_HOME/lull)\n"
         "  --assets-dir DIR     the shipped folder (default: next to the program or its share folder)\n"
         "  --newsletter-url URL the web form the newsletter sign-up posts to (default: none)\n"
         "  --analytics-endpoint URL\n"
         "                       where usage events may be sent (default: kept on this machine only)\n"
         "  --show-fps           show the frame-rate readout (F3 switches it)\n"
         "  --screenshot FILE    render the window, save one frame as PNG after --after seconds, exit\n"
         "  --after SECONDS      with --screenshot: when to take it, 0 to 3600 (default 3)\n"
         "  --script FILE        drive the input from a simulator scenario (with --screenshot)\n"
         "  --export FILE        write the practice diary to FILE (.csv or .json) and exit\n"
         "  --import FILE        merge a JSON diary export into the statistics and exit\n"
         "  sim FILE             run a scenario headless and print its JSON report\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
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
    if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--version") c.version = true;
    else if (a == "--fullscreen") c.fullscreen = true;
    else if (a == "--show-fps") c.showFps = true;
    else if (a == "sim" && i == 0) {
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
      const size_t x = v->find_first_of("xX");
      std::optional<int> w, h;
      if (x != std::string::npos) {
        w = ParsePixels(std::string_view(*v).substr(0, x), CommandLine::kMinWindow, CommandLine::kMaxWindow);
        h = ParsePixels(std::string_view(*v).substr(x + 1), CommandLine::kMinWindow, CommandLine::kMaxWindow);
      }
      if (!w || !h) {
        error = "--window expects WIDTHxHEIGHT from 100x100 to 16384x16384, for example 720x1280";
        return std::nullopt;
      }
      c.windowWidth = *w;
      c.windowHeight = *h;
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
      std::optional<float> after = ParseSeconds(*v, CommandLine::kMaxScreenshotAfter);
      if (!after) {
        error = "--after expects a number of seconds from 0 to 3600";
        return std::nullopt;
      }
      c.screenshotAfter = *after;
    } else if (a == "--script") {
      if (!(v = value(i, a))) return std::nullopt;
      c.script = *v;
    } else if (a == "--export") {
      if (!(v = value(i, a))) return std::nullopt;
      c.exportFile = *v;
    } else if (a == "--import") {
      if (!(v = value(i, a))) return std::nullopt;
      c.importFile = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return c;
}

}  // namespace lull
