// SIGINT and SIGTERM ask the desktop program to quit. The first one only sets a flag that the frame
// loop reads once per frame, so the program winds down as it does on the window's close button;
// it also puts the signal's default action back, so that a second signal ends a program that
// cannot reach its next frame. SDL's own handlers are left out (they turn the signals into quit
// events, which nobody reads while a frame is stuck).
//
// Signal dispositions belong to the process, so this is process-wide state by nature.
//
// Public surface: QuitSignals (Install, Received).
#pragma once

namespace lull {

class QuitSignals {
 public:
  // Installs the handlers for SIGINT and SIGTERM, once per process (a later call does nothing); call
  // before SDL starts its event subsystem.
  static void Install();
  // A quit signal has arrived since Install.
  static bool Received();
};

}  // namespace lull
