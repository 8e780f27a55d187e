// How often the backend should draw. A scene that shows nothing fast while it is left alone (a
// menu whose only motion is slow) sets idleRate; once no input has come for idleAfter seconds and
// no component has asked for full rate in the meantime, the frames come at idleRate until input
// arrives again (the backend then draws at once). A component whose picture changes quickly
// without input (a fade, a scroll coasting to rest) calls KeepFullRate in each such frame.
// Surface: FramePace (idleRate, idleAfter, KeepFullRate, Note, idle, Reset).
#pragma once

namespace lull {

class FramePace {
 public:
  float idleRate = 0;   // frames per second while idle; 0: never idle
  float idleAfter = 2;  // seconds of unscaled time without input or a request for full rate

  void KeepFullRate() { keep_ = true; }
  // The backend, once per frame after it ran: whether input came in this frame, and the frame's
  // unscaled delta (seconds).
  void Note(bool input, float unscaledDelta) {
    quiet_ = input || keep_ ? 0.f : quiet_ + unscaledDelta;
    keep_ = false;
  }
  bool idle() const { return idleRate > 0 && quiet_ >= idleAfter; }
  // The period to draw at (seconds), given the display's.
  double Period(double displayPeriod) const {
    return idle() && 1.0 / idleRate > displayPeriod ? 1.0 / idleRate : displayPeriod;
  }
  void Reset() { *this = FramePace{}; }

 private:
  float quiet_ = 0;  // seconds since the last input or request for full rate
  bool keep_ = false;
};

}  // namespace lull
