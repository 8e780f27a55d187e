#include "platform/sdl/desktop_runner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/engine.h"
#include "platform/sdl/process_memory.h"
#include "platform/sdl/quit_signals.h"
#include "platform/gl/screenshot.h"

namespace lull {

std::unique_ptr<DesktopRunner> DesktopRunner::Open(const WindowOptions& options, std::string& error) {
  QuitSignals::Install();
  auto win = SdlWindow::Open(options, error);
  if (!win) return nullptr;
  std::unique_ptr<DesktopRunner> r(new DesktopRunner());
  r->window_ = std::move(win);
  SDL_StartTextInput();
  return r;
}

void DesktopRunner::UpdateDevice(Engine& engine) {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  window_->DrawableSize(dw, dh);
  window_->WindowSize(ww, wh);
  Device& d = engine.device();
  // A minimised window reports 0 × 0; the last real size stays so nothing divides by zero.
  if (dw > 0 && dh > 0) {
    d.screenWidth = dw;
    d.screenHeight = dh;
  }
  pump_.SetSurface(ww, wh, d.screenWidth, d.screenHeight);
}

bool DesktopRunner::Attach(Engine& engine, std::string& error, const std::filesystem::path& programCache) {
  renderer_ = GlRenderer::Create(engine, error, 4, programCache);
  if (!renderer_) return false;
  Device& d = engine.device();
  d.platform = RuntimePlatform::Linux;
  d.dpi = window_->dpi();
  d.isPlaying = true;
  UpdateDevice(engine);
  return true;
}

bool DesktopRunner::Step(Engine& engine, float dt, ScenarioPlayer* player) {
  UpdateDevice(engine);
  Input& real = player ? ignored_ : engine.input();
  pump_.BeginFrame(real);
  SDL_Event e;
  while (SDL_PollEvent(&e)) pump_.Handle(e, real);
  pump_.EndFrame(real);
  if (pump_.TakeQuitRequest() || QuitSignals::Received()) quit_ = true;
  if (pump_.TakeFullscreenToggle()) {
    window_->ToggleFullscreen();
    UpdateDevice(engine);
  }
  if (player) player->Advance(engine, dt);
  engine.Frame(dt);
  int w = engine.device().screenWidth, h = engine.device().screenHeight;
  renderer_->Render(engine, w, h);
  ++frames_;
  if (engine.deviceServices().quitRequested) quit_ = true;
  return !quit_;
}

int DesktopRunner::Run(Engine& engine, const DesktopRunOptions& opt) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  const double period = opt.fixedDelta > 0 ? opt.fixedDelta : 1.0 / window_->refreshRate();
  double last = now();
  double deadline = last + period;
  int minutesLogged = 0;
  const bool shooting = !opt.screenshotPath.empty();
  Screenshot shot;
  while (true) {
    double t = now();
    float dt = opt.fixedDelta > 0 ? opt.fixedDelta : static_cast<float>(t - last);
    last = t;
    bool running;
    try {
      running = Step(engine, dt, opt.player);
    } catch (const ScenarioError& err) {
      std::fprintf(stderr, "lull: scenario: %s\n", err.what());
      return 2;
    }
    float elapsed = engine.time().unscaledTime();
    if (opt.logMemory && elapsed >= 60.f * static_cast<float>(minutesLogged + 1)) {
      ++minutesLogged;
      std::fprintf(stderr, "lull: resident memory after %d min: %ld kB\n", minutesLogged, ProcessMemory::ResidentKiB());
    }
    // The frame of --after: its unscaled time has reached the mark (half a frame early counts, so
    // 3 s at 1/60 s is frame 180 and not 181 by a rounding hair).
    if (shooting && elapsed + 0.5f * dt >= opt.screenshotAfter) {
      // Read before the capture: the picture's own buffers are not the run's memory.
      if (opt.logMemory)
        std::fprintf(stderr, "lull: resident memory at the end (%.0f s): %ld kB\n", static_cast<double>(elapsed),
                     ProcessMemory::ResidentKiB());
      shot.Capture(engine.device().screenWidth, engine.device().screenHeight);
      std::string error;
      if (!shot.WritePng(opt.screenshotPath, error)) {
        std::fprintf(stderr, "lull: screenshot: %s\n", error.c_str());
        return 1;
      }
      const RenderStats& s = renderer_->stats();
      std::fprintf(stderr,
                   "lull: wrote %s (%dx%d, frame %d; %d draw calls, %d texture uploads, %d cameras, %d particles)\n",
                   opt.screenshotPath.c_str(), shot.width(), shot.height(), frames_, s.drawCalls, s.textureUploads,
                   s.cameras, s.particles);
      return 0;
    }
    Swap();
    if (!running) return 0;
    // Without a swap that waits for the display, wait here: a frame no sooner than its period.
    double after = now();
    if (opt.fixedDelta > 0 || after - t < 0.5 * period) {
      if (deadline > after) SDL_Delay(static_cast<Uint32>((deadline - after) * 1000.0));
      deadline = std::max(deadline + period, now());
    } else {
      deadline = after + period;
    }
  }
}

}  // namespace lull
