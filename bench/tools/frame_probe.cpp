// lull's frame as the window draws it mid-session: the exercise scene in a window of the given
// size, driven by a scripted finger stroking at a good pace until the field has grown, then N more
// frames timed one by one (engine frame, render, present, glFinish). Prints the median frame in
// wall and process-CPU milliseconds ("frame_ms WALL CPU"), the screen pixels shaded by material
// images and whether the screen was multisampled, in the last frame.
//   frame_probe [--window WxH] [--warm SECONDS] [--frames N] [--scene NAME] [--no-menu-page] [--menu]
// --no-menu-page: the menu page is switched off half-way through the warm-up (once it has faded out).
// --menu: no finger at all; the frames are the menu's, left alone.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/desktop/fontconfig_fonts.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scenario_player.h"
#include "platform/scene/engine.h"
#include "platform/sdl/desktop_runner.h"

namespace {

double Now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Slow strokes up and down the middle of the screen, in screen pixels (origin bottom-left), for
// `seconds`. The press lands on the empty part of the menu above the settings card, where a
// session starts (lower down, or moving at once, it would drag the menu toward the statistics page).
nlohmann::json Strokes(int w, int h, float seconds) {
  auto at = [&](float x, float y) { return nlohmann::json::array({static_cast<int>(x * w), static_cast<int>(y * h)}); };
  nlohmann::json steps = nlohmann::json::array();
  steps.push_back({{"wait", 1.0}});
  steps.push_back({{"press", at(0.5f, 0.71f)}});
  steps.push_back({{"wait", 0.1}});  // the session starts before the finger moves off
  for (float t = 0; t < seconds; t += 5) {
    steps.push_back({{"move", at(0.6f, 0.36f)}, {"seconds", 2.5}});
    steps.push_back({{"move", at(0.4f, 0.71f)}, {"seconds", 2.5}});
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 240;
  float warm = 12;
  std::string scene = "exercise";
  bool menuPage = true, menu = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--warm") == 0 && i + 1 < argc) {
      warm = static_cast<float>(std::atof(argv[++i]));
    } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
      scene = argv[++i];
    } else if (std::strcmp(argv[i], "--no-menu-page") == 0) {
      menuPage = false;
    } else if (std::strcmp(argv[i], "--menu") == 0) {
      menu = true;
    } else {
      std::fprintf(
          stderr,
          "usage: frame_probe [--window WxH] [--warm SECONDS] [--frames N] [--scene NAME] [--no-menu-page] [--menu]\n");
      return 2;
    }
  }
  using namespace lull;
  EngineServices services;
  const char* assets = std::getenv("LULL_ASSETS_DIR");
  services.assetsRoot = assets ? assets : LULL_SOURCE_TREE "/assets";
  services.fonts = std::make_unique<FontconfigFonts>();  // the desktop program's fonts
  Engine engine(std::move(services));
  engine.log().echoToStderr = false;
  engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  std::string error;
  auto runner = DesktopRunner::Open(options, error);
  if (!runner || !runner->Attach(engine, error)) {
    std::fprintf(stderr, "frame_probe: %s\n", error.c_str());
    return 1;
  }
  engine.SetSceneList(ProgramScenes());
  const int index = engine.SceneIndex(scene);
  if (index < 0) {
    std::fprintf(stderr, "frame_probe: no scene '%s'\n", scene.c_str());
    return 2;
  }
  engine.BuildScene(index);
  engine.ActivateScene();
  const float dt = 1.f / 60;
  const float runSeconds = warm + static_cast<float>(frames) * dt + 5;
  ScenarioPlayer player(menu ? nlohmann::json::array({nlohmann::json{{"wait", runSeconds}}})
                             : Strokes(width, height, runSeconds));
  const int warmFrames = static_cast<int>(warm / dt);
  std::vector<double> wall, cpu;
  for (int f = 0; f < warmFrames + frames; ++f) {
    const double w0 = Now(CLOCK_MONOTONIC), c0 = Now(CLOCK_PROCESS_CPUTIME_ID);
    // The yardstick for the page that has faded out: the same frame without it at all.
    if (f == warmFrames / 2 && !menuPage)
      if (SceneObject* page = engine.scene()->Find("Canvas/Scroll View/Content/Menu Page")) page->SetActive(false);
    runner->Step(engine, dt, &player);
    runner->Swap();
    glFinish();
    if (f >= warmFrames) {
      wall.push_back((Now(CLOCK_MONOTONIC) - w0) * 1e3);
      cpu.push_back((Now(CLOCK_PROCESS_CPUTIME_ID) - c0) * 1e3);
    }
  }
  const RenderStats& s = runner->renderer().stats();
  std::printf("frame_ms %.3f %.3f\n", Median(wall), Median(cpu));
  std::printf("shaded_image_pixels %lld of %d, multisampled %d, particles %d\n", s.materialImagePixels, width * height,
              s.multisampled ? 1 : 0, s.particles);
  return 0;
}
