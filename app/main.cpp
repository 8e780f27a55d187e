// lull: a window with the exercise, or `lull sim SCENARIO.json` headless.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/command_line.h"
#include "app/desktop_main.h"
#include "app/diary_command.h"
#include "app/remind_command.h"
#include "app/scenes/scene_list.h"
#include "app/sim_main.h"
#include "platform/services/user_paths.h"
#include "platform/text/shown_value.h"

namespace {

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cmd = lull::ParseCommandLine(args, error);
  if (!cmd) {
    // The line may quote what was typed; it stays one readable line whatever that was.
    std::fprintf(stderr, "lull: %s (lull --help lists the options)\n", lull::ShownValue(error, 400).c_str());
    return 2;
  }
  if (cmd->help) {
    std::fputs(lull::UsageText().c_str(), stdout);
    return 0;
  }
  if (cmd->version) {
    std::printf("lull %s\n", LULL_VERSION);
    return 0;
  }
  if (!cmd->sim.empty()) return lull::SimMain(*cmd);
  // Without HOME the data folder would be guessed relative to wherever the program was started.
  if (cmd->dataDir.empty() && lull::DefaultDataDir().empty()) {
    std::fprintf(stderr, "lull: no data folder: neither HOME nor XDG_DATA_HOME is set; name one with --data-dir DIR\n");
    return 2;
  }
  if (!cmd->exportFile.empty() || !cmd->importFile.empty()) return lull::DiaryCommandMain(*cmd);
  if (cmd->remind) return lull::RemindMain(*cmd);
  if (!cmd->reminderCalendar.empty()) return lull::ReminderCalendarMain(*cmd);
  return lull::DesktopMain(*cmd);
}

}  // namespace

int main(int argc, char** argv) {
  // The entry points refuse bad input themselves; this is the last guard, so that nothing ends in
  // an abort without a word.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lull: %s\n", e.what());
    return 2;
  }
}
