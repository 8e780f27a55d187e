// The program's command line: `lull [options]` for the window, `lull sim SCENARIO.json` for the
// simulator. Unknown options are reported with the usage text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lull {

struct CommandLine {
  static constexpr int kMinWindow = 100, kMaxWindow = 16384;  // pixels, each side
  static constexpr float kMaxScreenshotAfter = 3600;          // seconds

  bool help = false;
  bool version = false;
  std::string sim;  // scenario file of `lull sim FILE`
  std::string scene;
  std::string language;
  int windowWidth = 0, windowHeight = 0;
  bool fullscreen = false;
  bool showFps = false;  // the frame-rate readout shows from the start
  std::string dataDir;
  std::string assetsDir;
  std::string newsletterUrl;
  std::string analyticsEndpoint;
  std::string screenshot;        // write one frame to this PNG and exit
  float screenshotAfter = 3;     // seconds
  std::string script;            // scenario that drives the input of the window
  std::string wav;               // with sim: the rendered sound of the run, written here
  std::string exportFile;        // write the diary here (CSV or JSON by the extension) and exit
  std::string importFile;        // merge this JSON diary export into the store and exit
  bool remind = false;           // post the reminder's notification (what the user timer runs) and exit
  std::string reminderCalendar;  // write the stored reminder as an iCalendar file and exit
};

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
// The usage text, generated from the same declarations the parser reads.
std::string UsageText();

}  // namespace lull
