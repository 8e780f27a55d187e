#include "localization/shipped_languages.h"
#include "app/desktop_main.h"

#include "app/analytics_uploader.h"
#include "app/scenes/exercise_scene.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/app_paths.h"
#include "app/scenes/app_sounds.h"
#include "app/scenes/app_options.h"
#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scenario_player.h"
#include "platform/scene/engine.h"
#include "platform/sdl/desktop_device_services.h"
#include "platform/sdl/desktop_locale.h"
#include "platform/sdl/desktop_runner.h"
#include "platform/services/settings_store_lock.h"
#include "platform/services/user_paths.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lull {

namespace {

std::optional<nlohmann::json> ReadScenario(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "lull: %s: cannot be read\n", path.c_str());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  try {
    return ScenarioPlayer::Read(ss.str());
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "lull: %s: %s\n", path.c_str(), e.what());
    return std::nullopt;
  }
}

// The scenes `--scene` offers: those of the build.
std::string SceneNames(const std::vector<SceneEntry>& scenes) {
  std::string names;
  for (const SceneEntry& s : scenes)
    if (s.inBuild) names += (names.empty() ? "" : ", ") + s.name;
  return names;
}

}  // namespace

int DesktopMain(const CommandLine& cmd) {
  const bool screenshot = !cmd.screenshot.empty();
  std::optional<nlohmann::json> scenario;
  if (!cmd.script.empty() && !(scenario = ReadScenario(cmd.script))) return 2;

  // Steps are checked before anything opens, so a bad scenario costs no window.
  std::optional<ScenarioPlayer> player;
  if (scenario) {
    try {
      auto centerOf = [](SceneObject& o) -> std::optional<Vec2> {
        if (!o.GetComponent<RectTransform>()) return std::nullopt;
        return UiSystem::ScreenCenterOf(o);
      };
      player.emplace(scenario->contains("steps") ? (*scenario)["steps"] : nlohmann::json::array(), centerOf);
    } catch (const ScenarioError& e) {
      std::fprintf(stderr, "lull: %s: %s\n", cmd.script.c_str(), e.what());
      return 2;
    } catch (const std::exception& e) {
      // A value the reader did not foresee; still one line and no abort.
      std::fprintf(stderr, "lull: %s: scenario: %s\n", cmd.script.c_str(), e.what());
      return 2;
    }
  }

  std::optional<SystemLanguage> language;
  if (!cmd.language.empty()) {
    language = SystemLanguageFromString(cmd.language);
    if (!language) {
      std::fprintf(stderr, "lull: --language: unknown language '%s' (names like English, German, ChineseSimplified)\n",
                   cmd.language.c_str());
      return 2;
    }
  }

  std::vector<SceneEntry> scenes = ProgramScenes();
  std::string sceneName = cmd.scene;
  if (sceneName.empty() && scenario && scenario->contains("scene") && (*scenario)["scene"].is_string())
    sceneName = (*scenario)["scene"].get<std::string>();
  // `--scene` offers the build; a scenario (`--script`, a test's road) may name any scene by name.
  const bool fromScript = cmd.scene.empty() && !sceneName.empty();
  const int sceneIndex = sceneName.empty() ? 0
                         : fromScript      ? ListSceneIndex(scenes, sceneName)
                                           : BuildSceneIndex(scenes, sceneName);
  if (sceneIndex < 0) {
    const std::string place = cmd.scene.empty() ? cmd.script + ": scene" : "--scene";
    std::fprintf(stderr, "lull: %s: unknown scene '%s' (the scenes are: %s)\n", place.c_str(), sceneName.c_str(),
                 SceneNames(scenes).c_str());
    return 2;
  }

  const std::string assetsDir = FindAssetsDir(cmd.assetsDir);
  if (std::optional<std::string> problem = AssetsDirProblem(assetsDir)) {
    if (cmd.assetsDir.empty())
      std::fprintf(stderr, "lull: the shipped assets folder was not found (%s); name it with --assets-dir\n",
                   problem->c_str());
    else
      std::fprintf(stderr, "lull: --assets-dir: not an assets folder: %s\n", problem->c_str());
    return 2;
  }

  EngineServices services;
  const std::string dataDir = cmd.dataDir.empty() ? DefaultDataDir() : cmd.dataDir;
  const std::string stateDir = DefaultStateDir();
  EnsureDir(dataDir);
  // One writer per data folder: a second lull runs, but keeps its changes in memory.
  std::string lockError;
  SettingsStoreLock dataLock = SettingsStoreLock::Acquire(dataDir, lockError);
  if (!dataLock.held())
    std::fprintf(stderr, "lull: %s; this window will not save settings or statistics\n", lockError.c_str());
  services.settings = std::make_unique<SettingsStore>(
      dataDir + "/settings.db", dataLock.held() ? SettingsStore::Access::ReadWrite : SettingsStore::Access::ReadOnly);
  if (!services.settings->ok())
    std::fprintf(stderr, "lull: settings are kept in memory only: %s\n", services.settings->error().c_str());
  auto deviceServices = std::make_unique<DesktopDeviceServices>();
  DesktopDeviceServices* desktopServices = deviceServices.get();
  services.deviceServices = std::move(deviceServices);
  services.assetsRoot = assetsDir;
  const auto wallClock = std::chrono::system_clock::now().time_since_epoch();
  // A screenshot repeats run to run; a normal run starts somewhere new (random gradient start, ...).
  if (!screenshot)
    services.seed = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(wallClock).count());

  Engine engine(std::move(services));
  engine.System<AppOptions>().newsletterUrl = cmd.newsletterUrl;
  engine.System<AppOptions>().showFps = cmd.showFps;
  engine.System<AnalyticsUploader>().endpoint = cmd.analyticsEndpoint;
  desktopServices->SetLog(&engine.log());
  // The exercise's about line opens the user guide shipped next to the assets.
  if (std::string guide = ManualPath(engine.files().root()); !guide.empty()) desktopServices->AllowFile(guide);
  engine.analytics().SetFile(stateDir + "/analytics.jsonl");
  engine.crashReporter().SetFile(stateDir + "/crashes.jsonl");
  // Stored times (the mindful session's end) come from the wall clock itself: the engine's unscaled
  // clock counts a stall or a suspend as a third of a second.
  engine.time().SetUtcClock(&Time::SystemUtc);
  engine.device().systemLanguage = language ? *language : ChooseLanguage(DesktopLocale::Preferred());
  engine.SetSceneList(scenes);

  // The sound device opens while the window and its GL context are made (mixer.Open() below takes it).
  engine.System<AudioMixer>().SetMode(AudioMixer::Mode::Device);
  engine.System<AudioMixer>().OpenInBackground();

  WindowOptions window;
  window.width = cmd.windowWidth;
  window.height = cmd.windowHeight;
  window.fullscreen = cmd.fullscreen;
  std::string error;
  // The fonts are found (fontconfig reads its configuration and cache) while the window is made;
  // nothing else reaches the engine until the worker is done.
  std::thread fonts([&engine] { engine.System<FontLibrary>(); });
  auto runner = DesktopRunner::Open(window, error);
  fonts.join();
  if (!runner) {
    std::fprintf(stderr, "lull: %s\n", error.c_str());
    return 1;
  }
  // Linked shader programs are kept beside the sound cache: a later launch loads them instead of
  // compiling.
  const std::filesystem::path cacheDir = UserClipCacheDir();
  if (!runner->Attach(engine, error, cacheDir.empty() ? cacheDir : cacheDir / "programs")) {
    std::fprintf(stderr, "lull: renderer: %s\n", error.c_str());
    return 1;
  }
  engine.log().Write("Desktop window: " + std::to_string(engine.device().screenWidth) + "x" +
                     std::to_string(engine.device().screenHeight) + " pixels, OpenGL " + runner->window().glVersion());
  AudioMixer& mixer = engine.System<AudioMixer>();
  mixer.SetMode(AudioMixer::Mode::Device);
  mixer.Open();
  // The clips come from the user's cache on a worker while the first frames show (after the mixer
  // opened: they are made at its rate).
  engine.System<AppSounds>().PrepareInBackground(UserClipCacheDir());

  Scene& scene = engine.BuildScene(sceneIndex);
  if (scenario && scenario->contains("set")) {
    try {
      ScenarioPlayer::ApplySet(scene, (*scenario)["set"], "set");
    } catch (const ScenarioError& e) {
      std::fprintf(stderr, "lull: %s: %s\n", cmd.script.c_str(), e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lull: %s: set: %s\n", cmd.script.c_str(), e.what());
      return 2;
    }
  }
  engine.ActivateScene();

  DesktopRunOptions run;
  if (screenshot) {
    run.fixedDelta = 1.f / 60;
    run.screenshotPath = cmd.screenshot;
    run.screenshotAfter = cmd.screenshotAfter;
    run.logMemory = true;
  }
  run.player = player ? &*player : nullptr;
  return runner->Run(engine, run);
}

}  // namespace lull
