/*
 * Runs one scenario file without a window and prints its JSON report to stdout. Input is checked
 * first, then the sound capture is hooked into the run, and the WAV file is completed before
 * anything is printed. Each handled failure writes to stderr and returns 2, so stdout holds a
 * report only on success.
 */
#include "app/sim_main.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/app_paths.h"
#include "app/scenes/scene_list.h"
#include "app/sim_sound_report.h"
#include "platform/headless/scenario_runner.h"
#include "platform/desktop/fontconfig_fonts.h"
#include "platform/services/regular_file.h"
#include "platform/text/shown_value.h"

namespace lull {

int SimMain(const CommandLine& cmd) {
  // A scenario is a few kilobytes; only a regular file, opened without waiting on a FIFO.
  std::string text, error;
  // The limit is 16 MiB (16 times 2^20 bytes).
  if (!RegularFile::ReadWhole(cmd.sim, 16u << 20, text, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  ScenarioOptions opt;
  opt.scenes = ProgramScenes();
  opt.assetsRoot = FindAssetsDir(cmd.assetsDir);
  opt.fonts = [] { return std::make_unique<FontconfigFonts>(); };
  // The folder is checked only when the user named one.
  if (!cmd.assetsDir.empty()) {
    if (std::optional<std::string> problem = AssetsDirProblem(opt.assetsRoot)) {
      std::fprintf(stderr, "lull: --assets-dir: not an assets folder: %s\n", problem->c_str());
      return 2;
    }
  }
  // Both hooks below capture this object by reference, so it must be declared outside them and
  // outlive RunScenario.
  SimSoundCapture sound;
  if (!cmd.wav.empty()) {
    std::string error;
    if (!sound.StreamTo(cmd.wav, &error)) {
      std::fprintf(stderr, "lull: --wav: %s\n", error.c_str());
      return 2;
    }
  }
  opt.prepareEngine = [&sound](Engine& e, const nlohmann::json&) { sound.Attach(e); };
  opt.extendReport = [&sound](Engine& e, nlohmann::json& report) { sound.AddToReport(e, report); };
  ScenarioResult r;
  try {
    r = RunScenario(text, opt);
  } catch (const nlohmann::json::exception& e) {
    // A number the JSON reader cannot hold (1e400) and the like.
    std::fprintf(stderr, "%s: scenario: not valid JSON (%s)\n", ShownValue(cmd.sim).c_str(), e.what());
    return 2;
  }
  if (!r.ok) {
    std::fprintf(stderr, "%s: %s\n", ShownValue(cmd.sim).c_str(), r.error.c_str());
    return 2;
  }
  // This comes before the report is printed, so a WAV file that fails to complete yields exit 2
  // and no report.
  if (!cmd.wav.empty()) {
    std::string error;
    if (!sound.FinishWav(&error)) {
      std::fprintf(stderr, "lull: --wav: %s\n", error.c_str());
      return 2;
    }
  }
  std::string out = r.report.dump(2);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace lull
