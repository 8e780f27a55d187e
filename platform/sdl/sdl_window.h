// The desktop window: SDL2 video, one resizable high-DPI window and its OpenGL 3.3 core context
// (entry points through libepoxy; OpenGL ES 3.0 in the browser, see gl_api.h), vsync when the driver offers it,
// F11-style fullscreen toggling. Window sizes are in the desktop's points; drawable sizes are pixels (they differ on
// high-DPI screens). Only one window exists at a time: it owns SDL's video subsystem.
//
// Public surface: WindowOptions, SdlWindow (Open, handle, Swap, ToggleFullscreen, fullscreen,
// DrawableSize, WindowSize, dpi, refreshRate, vsync, glVersion).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace lull {

struct WindowOptions {
  std::string title = "lull";
  // Points. 0 × 0: the default 720 × 1280. A shown window larger than the display's usable area
  // (less the window manager's frame, where there is one) is scaled down keeping its shape.
  int width = 0, height = 0;
  bool fullscreen = false;
  bool hidden = false;  // tests render into a window that never shows
  bool vsync = true;
  // Samples per pixel of the window's own framebuffer; 0 or 1: none (the renderer smooths 3D
  // edges in an offscreen multisampled target instead, which every driver honours). Falls back to
  // none when the driver offers no multisampled visual.
  int multisamples = 0;
};

class SdlWindow {
 public:
  static constexpr int kDefaultWidth = 720, kDefaultHeight = 1280;

  // Initialises SDL video, opens the window and makes its context current. Null, with `error`
  // saying why, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const;

  void DrawableSize(int& w, int& h) const;
  void WindowSize(int& w, int& h) const;
  // Dots per inch of the display the window is on (diagonal figure); 0 when it reports none.
  float dpi() const;
  // Hz of the display mode; 60 when unknown.
  int refreshRate() const;
  // Whether a swap interval of 1 was accepted.
  bool vsync() const { return vsync_; }
  const std::string& glVersion() const { return glVersion_; }

  // The default window size for a display of usable size (points): 720 × 1280 scaled down to fit.
  static void FitDefault(int usableW, int usableH, int& w, int& h);
  // `w` × `h` scaled down, keeping its shape, to fit `usableW` × `usableH` (each at least 1); left
  // alone when it fits or the usable size is unknown (0).
  static void FitInto(int usableW, int usableH, int& w, int& h);

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool vsync_ = false;
  std::string glVersion_;
  int windowedW_ = 0, windowedH_ = 0;  // points: the size to return to from fullscreen
  int windowedX_ = 0, windowedY_ = 0;  // and the place
  bool coversDisplay_ = false;         // fullscreen without a window manager: a borderless window the display's size
};

}  // namespace lull
