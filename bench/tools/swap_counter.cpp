// Counts the frames a program presents, the same way for lull and the bare window: loaded with
// LD_PRELOAD, it stands in for SDL_GL_SwapWindow, passes each call on, and keeps the count and the
// time of the last swap in the file named by $LULL_SWAP_COUNT_FILE ("swaps N SECONDS", rewritten
// at most ten times a second and at exit), so a reader can take differences over a window.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {
struct SDL_Window;
}

namespace {

long long swaps = 0;
double lastWrite = 0;

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Write(double now) {
  const char* path = std::getenv("LULL_SWAP_COUNT_FILE");
  if (!path) return;
  // Written beside and renamed over, so a reader never sees half a line.
  char tmp[4096];
  std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
  if (std::FILE* f = std::fopen(tmp, "w")) {
    std::fprintf(f, "swaps %lld %.6f\n", swaps, now);
    std::fclose(f);
    std::rename(tmp, path);
  }
  lastWrite = now;
}

struct AtExit {
  ~AtExit() { Write(Now()); }
} atExit;

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (next) next(window);
  ++swaps;
  const double now = Now();
  if (now - lastWrite >= 0.1) Write(now);
}
