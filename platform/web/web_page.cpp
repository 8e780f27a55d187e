#include "platform/web/web_page.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/headless/engine_report.h"
#include "platform/scene/engine.h"
#include "platform/web/web_runner.h"

namespace lull {

namespace {
// The page's one program, named by Attach; the exported functions below reach it through these.
Engine* gEngine = nullptr;
WebRunner* gRunner = nullptr;
std::string gBuildJs, gBuildWasm, gBuildData;

void PushKey(SDL_EventType type, SDL_Keycode key, SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}
}  // namespace

void WebPage::Attach(Engine& engine, WebRunner& runner) {
  gEngine = &engine;
  gRunner = &runner;
}

void WebPage::SetBuild(std::string wasm, std::string data) {
  char js[64] = {};
  EM_ASM({ stringToUTF8(String(Module['lullBuild']), $0, $1); }, js, static_cast<int>(sizeof js));
  gBuildJs = js;
  gBuildWasm = std::move(wasm);
  gBuildData = std::move(data);
}

std::string WebPage::Report() {
  if (!gEngine) return "null";
  nlohmann::json r;
  r["frames"] = gRunner ? gRunner->frames() : 0;
  FillEngineReport(*gEngine, r);
  r["build"] = {{"js", gBuildJs}, {"wasm", gBuildWasm}, {"data", gBuildData}};
  RepairReportText(r);
  return r.dump();
}

std::string WebPage::FrameTimes() {
  if (!gRunner) return "null";
  const WebFrameTimes& t = gRunner->times();
  return nlohmann::json{{"first_frame_end_ms", t.firstFrameEndMs}, {"frames", t.frames}, {"work_ms", t.workMs}}.dump();
}

void WebPage::PressBack() {
  // Down now and up in a later frame, as a real key: the pump reads both.
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  emscripten_async_call([](void*) { PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }, nullptr, 50);
}

void WebPage::Finger(int phase, int id, float x, float y) {
  SDL_Event e{};
  e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
  // A touch device of its own, apart from the ones SDL reads touch events from.
  e.tfinger.touchId = kPointerTouchId;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = phase == 2 ? 0.f : 1.f;
  SDL_PushEvent(&e);
}

bool WebPage::StorageRefused() {
  return EM_ASM_INT({ return Module['lullStorage'] && Module['lullStorage'].refused ? 1 : 0; }) != 0;
}

void WebPage::ShowNote(const std::string& text, int milliseconds) {
  EM_ASM(
      {
        if (Module['lullShowNote']) Module['lullShowNote'](UTF8ToString($0), $1);
      },
      text.c_str(), milliseconds);
}

void WebPage::SetLanguage(const std::string& tag) {
  EM_ASM({ document.documentElement.lang = UTF8ToString($0); }, tag.c_str());
}

bool WebPage::PrefersReducedMotion() {
  return EM_ASM_INT({
           return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
         }) != 0;
}

}  // namespace lull

// The page's script calls these by name (Module._lull_report and friends).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* lull_report() {
  static std::string text;  // stays valid until the next call; the script copies it at once
  text = lull::WebPage::Report();
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void lull_back() { lull::WebPage::PressBack(); }
EMSCRIPTEN_KEEPALIVE void lull_finger(int phase, int id, float x, float y) { lull::WebPage::Finger(phase, id, x, y); }
EMSCRIPTEN_KEEPALIVE const char* lull_frame_times() {
  static std::string text;
  text = lull::WebPage::FrameTimes();
  return text.c_str();
}
}
