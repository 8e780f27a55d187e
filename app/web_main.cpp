// lull in a web page: the exercise's first scene on the page's canvas. The site preloads the
// shipped folder at /assets and the fonts at /fonts into the program's file system; settings,
// analytics and crash reports live under /lull-data (a copy in memory of the store all the site's
// tabs share in IndexedDB, platform/web/web_storage.js; memory only when the browser keeps
// nothing). The page's script reaches the program's texts, its statistics page and its diary
// export through the functions at the end.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "localization/shipped_languages.h"
#include "app/analytics_uploader.h"
#include "app/scenes/app_options.h"
#include "app/scenes/app_sounds.h"
#include "app/scenes/scene_list.h"
#include "app/string_ids.h"
#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/sdl/desktop_locale.h"
#include "platform/services/user_paths.h"
#include "platform/web/site_fonts.h"
#include "platform/web/fetch_transport.h"
#include "platform/web/web_device_services.h"
#include "platform/web/web_page.h"
#include "platform/web/web_runner.h"
#include "platform/web/web_store_sync.h"
#include "ui/diary_view.h"

extern "C" const char* lull_build_id_wasm();  // written by cmake/web_build_id.cmake

namespace {
// The page's one engine, for the functions the page's script calls.
lull::Engine* gEngine = nullptr;
}  // namespace

int main() {
  using namespace lull;
  const std::string dataDir = "/lull-data";
  EnsureDir(dataDir);

  EngineServices services;
  services.settings = std::make_unique<SettingsStore>(dataDir + "/settings.db");
  if (!services.settings->ok())
    std::fprintf(stderr, "lull: settings are kept in memory only: %s\n", services.settings->error().c_str());
  auto deviceServices = std::make_unique<WebDeviceServices>();
  WebDeviceServices* webServices = deviceServices.get();
  services.deviceServices = std::move(deviceServices);
  services.assetsRoot = "/assets";
  // A page has one thread: shipped files (in the page's memory file system) are read at once.
  services.assetReader = std::make_unique<ImmediateAssetReader>();
  services.httpTransport = [] { return std::make_unique<FetchTransport>(); };
  services.fonts = SiteFonts();
  const auto wallClock = std::chrono::system_clock::now().time_since_epoch();
  services.seed = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(wallClock).count());

  // Lives for the page's whole life: the runner's loop never returns here.
  static Engine engine(std::move(services));
  gEngine = &engine;
  webServices->SetLog(&engine.log());
  // Another tab's sessions come in as writes on this store: the shown figures follow.
  WebStoreSync::Attach(engine.settings(),
                       {std::string(TouchSensor::keyCount), std::string(TouchSensor::keyTotalTime),
                        std::string(TouchSensor::keyTotalSize), std::string(TouchSensor::keyMaxTime),
                        std::string(TouchSensor::keyMaxSize)},
                       [] {
                         if (TouchSensor* sensor = gEngine->singletons().Get<TouchSensor>())
                           sensor->RefreshStoredStatistics();
                       });
  if (WebPage::StorageRefused())
    engine.log().Write(
        "Settings: this browser keeps nothing for the page; statistics and settings last until it closes");
  engine.analytics().SetFile(dataDir + "/analytics.jsonl");
  engine.crashReporter().SetFile(dataDir + "/crashes.jsonl");
  // The page's clock (Date.now()), not page start plus frame time: frames stop while it is hidden.
  engine.time().SetUtcClock(&Time::SystemUtc);
  engine.device().systemLanguage = ChooseLanguage(DesktopLocale::Preferred());
  engine.device().prefersReducedMotion = WebPage::PrefersReducedMotion();
  std::vector<SceneEntry> scenes = ProgramScenes();
  engine.SetSceneList(scenes);
  if (scenes.empty()) {
    std::fprintf(stderr, "lull: the program has no scenes\n");
    return 1;
  }

  std::string error;
  static std::unique_ptr<WebRunner> runner = WebRunner::Open(engine, error);
  if (!runner) {
    std::fprintf(stderr, "lull: %s\n", error.c_str());
    return 1;
  }
  WebPage::Attach(engine, *runner);
  {
    std::string data;
    if (std::FILE* f = std::fopen("/build-id", "rb")) {
      char text[64] = {};
      data.assign(text, std::fread(text, 1, sizeof text - 1, f));
      std::fclose(f);
    }
    WebPage::SetBuild(lull_build_id_wasm(), data);
  }
  engine.log().Write("Web canvas: " + std::to_string(engine.device().screenWidth) + "x" +
                     std::to_string(engine.device().screenHeight) + " pixels, " +
                     runner->desktop().window().glVersion());
  AudioMixer& mixer = engine.System<AudioMixer>();
  mixer.SetMode(AudioMixer::Mode::Device);
  mixer.Open();

  // No thread to make the sounds on: one clip per frame end, from the second frame end on, so the
  // first frame (the menu) shows without waiting for the ambient bed, the longest clip.
  engine.System<AppSounds>().PrepareAcrossFrames(1);
  engine.BuildScene(0);
  engine.ActivateScene();
  // The page speaks the language of its texts: now, and after each load (the language row reloads).
  if (LocalizationManager* loc = LocalizationManager::Of(engine)) {
    WebPage::SetLanguage(LanguageTag(loc->language()));
    loc->onLoadComplete.AddListener([loc] { WebPage::SetLanguage(LanguageTag(loc->language())); });
  }
  // A browser that keeps nothing: the page says so in the language of the texts, from the table in
  // use now (the page reads its files at once) and again should the language's own table load later
  // (page.js says it in English if neither happens).
  if (WebPage::StorageRefused())
    if (LocalizationManager* loc = LocalizationManager::Of(engine)) {
      auto show = [loc] {
        const std::string& note = loc->GetString(ids::kStorageRefused);
        if (note != ids::kStorageRefused) WebPage::ShowNote(note, 8000);
      };
      show();
      auto loads = std::make_shared<int>(0);
      loc->onLoadComplete.AddListener([show, loads] {
        if ((*loads)++ == 0) show();
      });
    }
  runner->Start();
}

// The page's script calls these by name (Module._lull_text and friends).
extern "C" {
// A text of the program's language table (the id itself where it has none); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lull_text(const char* id) {
  static std::string text;
  lull::LocalizationManager* loc = gEngine ? lull::LocalizationManager::Of(*gEngine) : nullptr;
  text = loc && id ? loc->GetString(id) : std::string(id ? id : "");
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int lull_showing_stats() {
  const lull::UIFlowState* flow = gEngine ? gEngine->singletons().Get<lull::UIFlowState>() : nullptr;
  return flow && flow->showingStats() ? 1 : 0;
}
// The statistics page's export button, for the page's note beside it.
EMSCRIPTEN_KEEPALIVE void lull_export_diary() {
  if (!gEngine || !gEngine->scene()) return;
  if (lull::DiaryView* diary = gEngine->scene()->FindComponent<lull::DiaryView>(true)) diary->OnExportTapped();
}
}
