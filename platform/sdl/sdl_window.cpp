#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>
#include "platform/sdl/gl_api.h"

#include <algorithm>

namespace lull {

void SdlWindow::FitDefault(int usableW, int usableH, int& w, int& h) {
  w = kDefaultWidth;
  h = kDefaultHeight;
  if (usableW <= 0 || usableH <= 0) return;
  float scale = std::min(
      {1.f, static_cast<float>(usableW) / static_cast<float>(w), static_cast<float>(usableH) / static_cast<float>(h)});
  w = std::max(1, static_cast<int>(static_cast<float>(w) * scale));
  h = std::max(1, static_cast<int>(static_cast<float>(h) * scale));
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  // A touch screen's fingers come as finger events; the mouse events SDL would synthesise from
  // them are dropped by the input pump, and the mouse must not turn into synthetic fingers.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL keeps the screensaver off for as long as it has a window; the program keeps it off only
  // through a session (DeviceServices::KeepScreenAwake), so the menu left open lets it start.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> win(new SdlWindow());

  constexpr bool es = kGlApi == GlApi::Es30;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlNeeded / 10);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlNeeded % 10);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The multisampled scene target (RGBA8) is resolved into the window's framebuffer, which ES
  // allows only between equal formats: there the window has an alpha channel too (the renderer
  // writes opaque pixels, so nothing behind the canvas shows through).
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, es ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    FitDefault(usable.w, usable.h, w, h);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  for (int samples : {options.multisamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (win->window_ || samples <= 1) break;
  }
  if (!win->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  win->context_ = SDL_GL_CreateContext(win->window_);
  if (!win->context_) {
    error =
        std::string(es ? "cannot create an OpenGL ES 3.0 context: " : "cannot create an OpenGL 3.3 core context: ") +
        SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(win->window_, win->context_);
  if (const int version = GlContextVersion(); version < kGlNeeded) {
    error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed; the driver offers " +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return nullptr;
  }
  win->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  win->glVersion_ = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  if (samples > 1) win->glVersion_ += ", " + std::to_string(samples) + "x multisampling";
  return win;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void SdlWindow::WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

float SdlWindow::dpi() const {
  int display = SDL_GetWindowDisplayIndex(window_);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0) return 0;
  return ddpi > 0 ? ddpi : 0;
}

int SdlWindow::refreshRate() const {
  int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace lull
