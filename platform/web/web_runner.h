// The browser frame loop around an engine. The page owns the loop: each animation frame the
// browser calls back (emscripten_set_main_loop with the display's rate, i.e. requestAnimationFrame),
// and one engine frame runs with the time since the previous one, through the same window, input
// pump and GL renderer as the desktop (DesktopRunner). Nothing blocks: Start returns to the page
// and the program lives on in its callbacks.
//
// Public surface: WebRunner (Open, Start, frames, times), WebFrameTimes.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/desktop_runner.h"
#include "platform/web/web_accessibility.h"

namespace lull {

class Engine;

// What the page's frames cost, for measuring: the time of the first frame's end (ms since the
// page's navigation began, as performance.now()) and the time the program's part of every frame
// took (events, engine frame, rendering and the swap's hand-over to the browser).
struct WebFrameTimes {
  double firstFrameEndMs = 0;
  long long frames = 0;
  double workMs = 0;  // summed over `frames`
};

class WebRunner {
 public:
  // The canvas as the window (sized to the page) and the renderer on its WebGL2 context. Null,
  // with `error` saying why, when the page offers no WebGL2.
  static std::unique_ptr<WebRunner> Open(Engine& engine, std::string& error);

  // Hands the loop to the browser. Never returns to its caller: the runner and the engine must
  // outlive the page (own them for the program's whole life).
  [[noreturn]] void Start();

  DesktopRunner& desktop() { return *runner_; }
  int frames() const { return runner_->frames(); }
  const WebFrameTimes& times() const { return times_; }

 private:
  WebRunner(Engine& engine, std::unique_ptr<DesktopRunner> runner) : engine_(engine), runner_(std::move(runner)) {
    accessibility_.Attach(engine);
  }
  static void FrameCallback(void* self);
  void Frame();

  Engine& engine_;
  std::unique_ptr<DesktopRunner> runner_;
  WebAccessibility accessibility_;  // the page in words beside the canvas
  double last_ = 0;                 // ms, emscripten_get_now() of the previous frame
  WebFrameTimes times_;
};

}  // namespace lull
