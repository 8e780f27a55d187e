#include "app/sim_main.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/app_paths.h"
#include "app/scenes/scene_list.h"
#include "app/sim_sound_report.h"
#include "platform/headless/scenario_runner.h"

namespace lull {

int SimMain(const CommandLine& cmd) {
  std::ifstream f(cmd.sim, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "%s: cannot be read\n", cmd.sim.c_str());
    return 2;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  ScenarioOptions opt;
  opt.scenes = ProgramScenes();
  opt.assetsRoot = FindAssetsDir(cmd.assetsDir);
  if (!cmd.assetsDir.empty()) {
    if (std::optional<std::string> problem = AssetsDirProblem(opt.assetsRoot)) {
      std::fprintf(stderr, "lull: --assets-dir: not an assets folder: %s\n", problem->c_str());
      return 2;
    }
  }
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
    r = RunScenario(ss.str(), opt);
  } catch (const nlohmann::json::exception& e) {
    // A number the JSON reader cannot hold (1e400) and the like.
    std::fprintf(stderr, "%s: scenario: not valid JSON (%s)\n", cmd.sim.c_str(), e.what());
    return 2;
  }
  if (!r.ok) {
    std::fprintf(stderr, "%s: %s\n", cmd.sim.c_str(), r.error.c_str());
    return 2;
  }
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
