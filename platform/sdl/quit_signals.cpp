#include "platform/sdl/quit_signals.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <initializer_list>

namespace lull {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int signal) { gQuitSignal = signal; }

}  // namespace

void QuitSignals::Install() {
  // Once per process: installed again, the one-shot handler would come back after a first signal.
  static bool installed = false;
  if (installed) return;
  installed = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // One-shot: the handler is replaced by the default action as it runs.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

bool QuitSignals::Received() { return gQuitSignal != 0; }

}  // namespace lull
