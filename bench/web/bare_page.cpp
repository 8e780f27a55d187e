// The bare page lull's browser build is measured against: SDL2 on a WebGL2 canvas (the same
// library build, link options and page as lull's), clearing and presenting every animation frame.
// It notes when its first frame ended as lull's page does (window.lull.frameTimes()), so
// scripts/web/bench_page.py reads both the same way.
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

SDL_Window* window = nullptr;
long long frames = 0;
double firstFrameEnd = 0;

void Frame() {
  glClearColor(0.03f, 0.04f, 0.08f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  if (frames++ == 0) firstFrameEnd = emscripten_get_now();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lull_frame_times() {
  static char text[128];
  SDL_snprintf(text, sizeof text, "{\"first_frame_end_ms\": %.3f, \"frames\": %lld, \"work_ms\": 0}", firstFrameEnd,
               frames);
  return text;
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  window = SDL_CreateWindow("bare", 0, 0, static_cast<int>(w), static_cast<int>(h),
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window || !SDL_GL_CreateContext(window)) return 1;
  emscripten_set_main_loop(Frame, 0, 1);
}
