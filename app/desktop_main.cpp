#include "localization/shipped_languages.h"
#include "app/desktop_main.h"

#include "app/analytics_uploader.h"
#include "app/scenes/exercise_scene.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/app_paths.h"
#include "app/remind_command.h"
#include "app/scenes/app_sounds.h"
#include "app/scenes/app_options.h"
#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scenario_player.h"
#include "platform/desktop/curl_transport.h"
#include "platform/scene/engine.h"
#include "platform/desktop/fontconfig_fonts.h"
#include "platform/sdl/desktop_device_services.h"
#include "platform/sdl/desktop_locale.h"
#include "platform/sdl/desktop_runner.h"
#include "platform/sdl/quit_signals.h"
#include "platform/services/regular_file.h"
#include "platform/services/settings_store.h"
#include "platform/services/user_paths.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/text/shown_value.h"
#include "platform/ui/ui_system.h"

namespace lull {

namespace {

// A scenario is a few kilobytes; anything near this is not one.
constexpr size_t kMaxScenarioBytes = 16u << 20;

std::optional<nlohmann::json> ReadScenario(const std::string& path) {
  std::string text, error;
  if (!RegularFile::ReadWhole(path, kMaxScenarioBytes, text, error)) {
    std::fprintf(stderr, "lull: --script: %s\n", error.c_str());
    return std::nullopt;
  }
  try {
    return ScenarioPlayer::Read(text);
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "lull: %s: %s\n", ShownValue(path).c_str(), e.what());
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
  // First of all: from here on SIGINT and SIGTERM end the program at the next point that looks, the
  // start's steps below as well as the frame loop.
  QuitSignals::Install();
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
      std::fprintf(stderr, "lull: %s: %s\n", ShownValue(cmd.script).c_str(), e.what());
      return 2;
    } catch (const std::exception& e) {
      // A value the reader did not foresee; still one line and no abort.
      std::fprintf(stderr, "lull: %s: scenario: %s\n", ShownValue(cmd.script).c_str(), e.what());
      return 2;
    }
  }

  std::optional<SystemLanguage> language;
  if (!cmd.language.empty()) {
    language = SystemLanguageFromString(cmd.language);
    if (!language) {
      std::fprintf(stderr, "lull: --language: unknown language '%s' (names like English, German, ChineseSimplified)\n",
                   ShownValue(cmd.language).c_str());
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
    const std::string place = cmd.scene.empty() ? ShownValue(cmd.script) + ": scene" : "--scene";
    std::fprintf(stderr, "lull: %s: unknown scene '%s' (the scenes are: %s)\n", place.c_str(),
                 ShownValue(sceneName).c_str(), SceneNames(scenes).c_str());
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

  if (QuitSignals::Received()) return 0;
  EngineServices services;
  const std::string dataDir = cmd.dataDir.empty() ? DefaultDataDir() : cmd.dataDir;
  // Empty without HOME: the usage events and error reports are then kept in memory only.
  const std::string stateDir = DefaultStateDir();
  if (std::string why; !EnsureDir(dataDir, &why))
    std::fprintf(stderr, "lull: %s: the data folder cannot be made: %s\n", ShownValue(dataDir).c_str(), why.c_str());
  // One writer per data folder: a second lull runs, keeps what it is told and writes it once the
  // first one has let the folder go.
  services.settings = std::make_unique<SettingsStore>(dataDir + "/settings.db", SettingsStore::Access::WhenLocked);
  if (services.settings->waitingForLock())
    std::fprintf(stderr, "lull: %s; this window saves its sessions once it can\n",
                 services.settings->lockError().c_str());
  if (!services.settings->ok())
    std::fprintf(stderr, "lull: settings are kept in memory only: %s\n", services.settings->error().c_str());
  services.httpTransport = [] { return std::make_unique<CurlTransport>(); };
  services.fonts = std::make_unique<FontconfigFonts>();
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
  engine.System<AppOptions>().storeNotices = true;
  engine.System<AnalyticsUploader>().endpoint = cmd.analyticsEndpoint;
  desktopServices->SetLog(&engine.log());
  // The console says what a user needs (no sound device, a file saved, a refusal); the developer's
  // lines join it with the developer readouts (--show-fps) and in a screenshot run (the tools
  // that drive one wait for the window's line).
  if (!cmd.showFps && !screenshot) engine.log().quietPrefixes = {"Reference screen size:", "Desktop window:"};
  // The statistics page opens the user guide shipped next to the assets, in the program's language.
  for (std::string& page : GuidePaths(engine.files().root())) desktopServices->AllowFile(std::move(page));
  if (!stateDir.empty()) {
    engine.analytics().SetFile(stateDir + "/analytics.jsonl");
    engine.crashReporter().SetFile(stateDir + "/crashes.jsonl");
  } else {
    engine.log().Write(
        "Usage events and error reports are kept in memory only: neither HOME nor XDG_STATE_HOME is set");
  }
  // Stored times (the mindful session's end) come from the wall clock itself: the engine's unscaled
  // clock counts a stall or a suspend as a third of a second.
  engine.time().SetUtcClock(&Time::SystemUtc);
  engine.device().systemLanguage = language ? *language : ChooseLanguage(DesktopLocale::Preferred());
  desktopServices->SetReminderCommand(ReminderCommand(dataDir, cmd.assetsDir, engine.device().systemLanguage));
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
  if (QuitSignals::Received()) return 0;
  // Linked shader programs are kept beside the sound cache: a later launch loads them instead of
  // compiling.
  const std::filesystem::path cacheDir = UserClipCacheDir();
  if (!runner->Attach(engine, error, cacheDir.empty() ? cacheDir : cacheDir / "programs")) {
    std::fprintf(stderr, "lull: renderer: %s\n", error.c_str());
    return 1;
  }
  if (QuitSignals::Received()) return 0;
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
      std::fprintf(stderr, "lull: %s: %s\n", ShownValue(cmd.script).c_str(), e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lull: %s: set: %s\n", ShownValue(cmd.script).c_str(), e.what());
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
  // A scenario counts its waits and moves in frames of one delta, so a scripted run steps by the
  // simulator's 1/60 s (paced to it) also without a screenshot.
  if (player) run.fixedDelta = 1.f / 60;
  run.player = player ? &*player : nullptr;
  return runner->Run(engine, run);
}

}  // namespace lull
