// The yardstick the program is measured against: an SDL2 window with an OpenGL 3.3 core context of
// the same attributes as lull's (double-buffered RGB8, 24-bit depth), which clears and presents.
//   bare_window [--window WxH] [--frames N] [--rate HZ]
// With one frame (the default) it opens, clears, presents and exits: its start-up and peak memory
// are what any program of this kind pays. With more it clears and presents N frames and prints
// the median frame in wall and process-CPU milliseconds ("frame_ms WALL CPU"), each frame waited
// for with glFinish, as the frame probe measures lull's. With --rate it presents HZ frames a second
// (a wait to each next period) and, with --frames 0, runs until it is stopped: the yardstick of the
// CPU a program presenting at that rate costs.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double Now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 1;
  double rate = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
      rate = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bare_window [--window WxH] [--frames N] [--rate HZ]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  std::vector<double> wall, cpu;
  double next = Now(CLOCK_MONOTONIC);
  for (int f = 0; frames == 0 || f < frames; ++f) {
    if (rate > 0) {
      next += 1.0 / rate;
      const double left = next - Now(CLOCK_MONOTONIC);
      if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    const double w0 = Now(CLOCK_MONOTONIC), c0 = Now(CLOCK_PROCESS_CPUTIME_ID);
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    if (quit) break;
    glViewport(0, 0, width, height);
    glClearColor(0.03f, 0.04f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    if (frames == 0) continue;  // runs until stopped: nothing to keep
    wall.push_back((Now(CLOCK_MONOTONIC) - w0) * 1e3);
    cpu.push_back((Now(CLOCK_PROCESS_CPUTIME_ID) - c0) * 1e3);
  }
  if (frames > 1) std::printf("frame_ms %.3f %.3f\n", Median(wall), Median(cpu));
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
