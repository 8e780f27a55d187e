#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>
#include "platform/gl/gl_api.h"

#include <algorithm>

namespace lull {

void SdlWindow::FitInto(int usableW, int usableH, int& w, int& h) {
  if (usableW <= 0 || usableH <= 0 || w <= 0 || h <= 0) return;
  const double scale = std::min({1.0, static_cast<double>(usableW) / static_cast<double>(w),
                                 static_cast<double>(usableH) / static_cast<double>(h)});
  if (scale >= 1) return;
  w = std::max(1, static_cast<int>(static_cast<double>(w) * scale));
  h = std::max(1, static_cast<int>(static_cast<double>(h) * scale));
}

void SdlWindow::FitDefault(int usableW, int usableH, int& w, int& h) {
  w = kDefaultWidth;
  h = kDefaultHeight;
  FitInto(usableW, usableH, w, h);
}

namespace {

// Puts a shown window wholly inside the display's usable area: its frame (title bar, borders,
// known once the window manager has framed it) counts, and a window too large for what is left
// is scaled down keeping its shape, then centred.
void FitOnDisplay(SDL_Window* window) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  int fw = w, fh = h;
  SdlWindow::FitInto(roomW, roomH, fw, fh);
  if (fw != w || fh != h) SDL_SetWindowSize(window, fw, fh);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const int cx = usable.x + left + (roomW - fw) / 2, cy = usable.y + top + (roomH - fh) / 2;
  const bool outside = x - left < usable.x || y - top < usable.y || x + fw + right > usable.x + usable.w ||
                       y + fh + bottom > usable.y + usable.h;
  if (fw != w || fh != h || outside) SDL_SetWindowPosition(window, cx, cy);
}

}  // namespace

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
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  if (w <= 0 || h <= 0) FitDefault(usable.w, usable.h, w, h);
  // A hidden window (the tests' readback) keeps the size asked for; a shown one fits the display.
  else if (!options.hidden)
    FitInto(usable.w, usable.h, w, h);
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
  if (!options.hidden && !options.fullscreen) FitOnDisplay(win->window_);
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

// The context goes before its window and the subsystem last. Either handle can be null when Open
// gave up halfway.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::fullscreen() const {
  return coversDisplay_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::ToggleFullscreen() {
  if (!fullscreen()) {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect bounds{0, 0, 0, 0};
    // A window manager frames the window; without one (no frame at all) nobody answers a
    // fullscreen request, and the window would keep its size while the program draws for the
    // whole screen: then the window itself covers the display, borderless.
    const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                        (top > 0 || left > 0 || bottom > 0 || right > 0);
    if (!framed && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
      coversDisplay_ = true;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else if (coversDisplay_) {
    coversDisplay_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    if (windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    FitOnDisplay(window_);
  }
  SDL_PumpEvents();
}

void SdlWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void SdlWindow::WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

float SdlWindow::dpi() const {
  int display = SDL_GetWindowDisplayIndex(window_);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  // The index is negative on failure, so it is tested before being used for the query.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0) return 0;
  return ddpi > 0 ? ddpi : 0;
}

int SdlWindow::refreshRate() const {
  int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  // SDL reports a rate of 0 when it is unspecified, so that also falls back to 60.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace lull
