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
  // Both sizes are passed because SDL reports the mouse in window units while the engine works in
  // pixels; on a high-density display a 1280 wide window may have 2560 pixels.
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
  bool input = false;
  while (SDL_PollEvent(&e)) {
    pump_.Handle(e, real);
    input = true;
  }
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
  // A scenario's input counts as the user's: its strokes are drawn at full rate.
  engine.pace().Note(input || player != nullptr, engine.time().unscaledDeltaTime());
  if (engine.deviceServices().quitRequested) quit_ = true;
  return !quit_;
}

bool DesktopRunner::WaitUntil(double deadline, bool wakeOnInput) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const double left = deadline - static_cast<double>(SDL_GetPerformanceCounter()) / freq;
    if (left <= 0) return false;
    const int ms = std::max(1, static_cast<int>(std::ceil(left * 1000.0)));
    // Idle, a touch or a key is drawn at once; otherwise events wait for the next frame, which is
    // never sooner than the display's next period.
    if (wakeOnInput) {
      if (SDL_WaitEventTimeout(nullptr, ms) == 1) return true;
    } else {
      SDL_Delay(static_cast<Uint32>(ms > 1 ? ms - 1 : 1));
    }
  }
}

int DesktopRunner::Run(Engine& engine, const DesktopRunOptions& opt) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  const double period = opt.fixedDelta > 0 ? opt.fixedDelta : 1.0 / window_->refreshRate();
  // The first frame counts as one period long (not the microseconds since this line).
  double last = now() - period;
  double deadline = last + period;  // the earliest start of the next frame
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
    // Frames on the display's schedule, never faster: the swap waits for the display where vsync
    // is given (a frame back well under half a period shows it did not); otherwise, or idle, wait
    // here to the next period, whatever the frame cost. A late frame does not push the ones after
    // it back; an input that ends an idle wait starts the schedule afresh.
    const bool idle = opt.fixedDelta <= 0 && engine.pace().idle();
    deadline = std::max(deadline + engine.pace().Period(period), t);
    const bool swapWaited = window_->vsync() && now() - t >= 0.5 * period;
    if ((idle || opt.fixedDelta > 0 || !swapWaited) && WaitUntil(deadline, idle)) deadline = now();
    if (swapWaited && !idle) deadline = now();
  }
}

}  // namespace lull
