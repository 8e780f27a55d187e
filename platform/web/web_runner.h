// The browser frame loop around an engine. The page owns the loop: each animation frame the
// browser calls back (emscripten_set_main_loop with the display's rate, i.e. requestAnimationFrame),
// and one engine frame runs with the time since the previous one, through the same window, input
// pump and GL renderer as the desktop (DesktopRunner). Nothing blocks: Start returns to the page
// and the program lives on in its callbacks.
//
// Public surface: WebRunner (Open, Start, frames).
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/desktop_runner.h"

namespace lull {

class Engine;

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

 private:
  WebRunner(Engine& engine, std::unique_ptr<DesktopRunner> runner) : engine_(engine), runner_(std::move(runner)) {}
  static void FrameCallback(void* self);
  void Frame();

  Engine& engine_;
  std::unique_ptr<DesktopRunner> runner_;
  double last_ = 0;  // ms, emscripten_get_now() of the previous frame
};

}  // namespace lull
