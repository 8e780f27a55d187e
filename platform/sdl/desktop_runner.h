// The desktop frame loop around an engine: opens the window and the renderer, fills the engine's
// device facts (drawable size in pixels, dpi, platform), then per frame polls SDL events into the
// input (or lets a scenario player write it), runs engine.Frame and renders. Quits on the window's
// close button, on DeviceServices::Quit and on SIGINT and SIGTERM; F11 toggles fullscreen.
//
// Clock: the real one (SDL's performance counter) by default; a fixed delta when asked (the
// screenshot mode uses 1/60 s so its picture repeats run to run). Frames never come faster than
// the display's: where the swap does not wait for it (no vsync, as under Xvfb) the loop waits to
// the next period, whatever the frame cost. While the engine's FramePace says idle, frames come
// at its lower rate and the first input event draws the next one at once.
//
// Public surface: DesktopRunOptions, DesktopRunner (Open, Attach, Step, Run, window, renderer,
// frames).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless/scenario_player.h"
#include "platform/scene/input.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/sdl_input_pump.h"
#include "platform/sdl/sdl_window.h"

namespace lull {

class Engine;

struct DesktopRunOptions {
  // > 0: every frame advances by this many seconds (and frames are paced to it); 0: the real clock.
  float fixedDelta = 0;
  // Non-empty: after `screenshotAfter` seconds of unscaled time, write the frame here and stop.
  std::string screenshotPath;
  float screenshotAfter = 3;
  // Writes "lull: resident memory after N min: X kB" to stderr every minute of unscaled time.
  bool logMemory = false;
  // Drives the input instead of the mouse, fingers and keys (the window still takes quit and F11).
  ScenarioPlayer* player = nullptr;
};

class DesktopRunner {
 public:
  static std::unique_ptr<DesktopRunner> Open(const WindowOptions& options, std::string& error);

  // Fills the engine's device facts from the window and makes the renderer. Call before the scene
  // activates, so components see the real screen on their first activation. False (error set)
  // when the renderer cannot be made.
  // `programCache`: where linked shader programs are kept between launches (empty: compiled each time).
  bool Attach(Engine& engine, std::string& error, const std::filesystem::path& programCache = {});

  // One frame of `dt` seconds: events and input, engine.Frame, rendering into the back buffer
  // (not yet swapped). False once a quit was asked for.
  bool Step(Engine& engine, float dt, ScenarioPlayer* player = nullptr);
  void Swap() { window_->Swap(); }

  // Runs frames until quit (0), or until the screenshot is written (0) or fails (1). A scenario
  // that goes wrong stops the loop with its message on stderr (2).
  int Run(Engine& engine, const DesktopRunOptions& options);

  SdlWindow& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  int frames() const { return frames_; }

 private:
  void UpdateDevice(Engine& engine);
  // Sleeps until `deadline` (seconds of SDL's performance counter); with wakeOnInput, an event
  // ends the wait early (true).
  bool WaitUntil(double deadline, bool wakeOnInput);

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  SdlInputPump pump_;
  Input ignored_;  // where real input goes while a scenario drives the engine's
  int frames_ = 0;
  bool quit_ = false;
};

}  // namespace lull
