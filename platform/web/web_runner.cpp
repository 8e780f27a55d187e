#include "platform/web/web_runner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "platform/scene/engine.h"

namespace lull {

namespace {
// The canvas's size on the page in CSS pixels (the page's stylesheet makes it fill the page).
void PageSize(int& w, int& h) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  w = std::max(1, static_cast<int>(cssW));
  h = std::max(1, static_cast<int>(cssH));
}

// Device pixels per inch, as far as a page can tell: browsers give no physical density, and a
// CSS pixel is 1/96 inch only on a desktop monitor at arm's length. A touch-first device (a
// coarse pointer: phones, tablets) is held closer and packs about 160 CSS pixels into an inch.
double PageDpi() {
  return EM_ASM_DOUBLE({
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return (coarse ? 160 : 96) * (window.devicePixelRatio || 1);
  });
}
}  // namespace

std::unique_ptr<WebRunner> WebRunner::Open(Engine& engine, std::string& error) {
  // The window is the canvas at the page's size; its pixels are that times devicePixelRatio,
  // which the window's high-DPI flag asks of SDL. The page's stylesheet sizes the canvas, so SDL
  // follows the page from then on (rotation, a resized browser window) and reports each change as
  // a window resize, which the runner reads every frame.
  WindowOptions window;
  PageSize(window.width, window.height);
  auto runner = DesktopRunner::Open(window, error);
  if (!runner) return nullptr;
  if (!runner->Attach(engine, error)) return nullptr;
  engine.device().platform = RuntimePlatform::WebGL;
  engine.device().dpi = static_cast<float>(PageDpi());
  return std::unique_ptr<WebRunner>(new WebRunner(engine, std::move(runner)));
}

void WebRunner::FrameCallback(void* self) { static_cast<WebRunner*>(self)->Frame(); }

void WebRunner::Frame() {
  double now = emscripten_get_now();
  // A tab in the background gets no frames; the first one back must not count the whole absence
  // as one step (the exercise would see a finger that flew).
  float dt = last_ > 0 ? static_cast<float>(std::min(now - last_, 100.0) / 1000.0) : 1.f / 60;
  last_ = now;
  if (!runner_->Step(engine_, dt)) {
    emscripten_cancel_main_loop();
    return;
  }
  runner_->Swap();
  accessibility_.Frame(engine_, now);
  const double end = emscripten_get_now();
  if (times_.frames++ == 0) times_.firstFrameEndMs = end;
  times_.workMs += end - now;
}

void WebRunner::Start() {
  // 0 frames per second: the browser's own rate (requestAnimationFrame). true: main leaves by an
  // unwind that runs no destructors, so what it built stays alive for the callbacks.
  emscripten_set_main_loop_arg(&WebRunner::FrameCallback, this, 0, true);
  std::abort();  // not reached
}

}  // namespace lull
