// Turns SDL events into the engine's Input, one frame at a time. The mouse is the primary pointer
// and, while its left button is held, also a touch with finger id 0; fingers of a touch screen
// become touches with stable ids from 1 upward (the lowest free id, reused after a lift). Touch
// phases follow a finger over frames: Began, then Moved or Stationary, then Ended (or Canceled
// when the window loses focus or is hidden). A finger that goes down and up within one frame reports Began in
// that frame and Ended in the next, so no reader misses either. Positions are drawable pixels with
// the origin at the bottom-left, y up; deltas are the movement since the previous frame.
//
// Per frame: BeginFrame(input), Handle(event, input) for every polled event, EndFrame(input).
// Keys, buttons and text go to the input as they arrive, so a press shorter than a frame counts.
//
// Public surface: SdlInputPump (SetSurface, BeginFrame, Handle, EndFrame, TakeQuitRequest,
// TakeFullscreenToggle, activeTouchCount).
#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/scene/input.h"

namespace lull {

class SdlInputPump {
 public:
  // Window size in points and drawable size in pixels; mouse events come in points, finger events
  // as fractions of the window.
  void SetSurface(int windowW, int windowH, int drawableW, int drawableH);

  void BeginFrame(Input& in);
  void Handle(const SDL_Event& e, Input& in);
  void EndFrame(Input& in);

  // The window's close button (or SIGINT through SDL) asked to quit; cleared by reading.
  bool TakeQuitRequest();
  // F11 went down; cleared by reading.
  bool TakeFullscreenToggle();
  // Touches tracked now (mouse touch included), for tests.
  int activeTouchCount() const;

  // Maps an SDL key to the engine's key; nullopt for keys the engine does not read.
  static std::optional<Key> MapKey(SDL_Keycode k);

 private:
  enum class State : uint8_t { Free, Down, Held, Lifted, Canceled };
  struct Tracked {
    State state = State::Free;
    bool fromMouse = false;
    SDL_FingerID sdlId = 0;
    int fingerId = 0;
    Vec2 position, framePosition;  // now, and as reported in the previous frame
    bool liftPending = false;      // lifted in the frame it went down: Ended comes next frame
  };

  Vec2 MousePixels(int x, int y) const;
  Vec2 FingerPixels(float x, float y) const;
  Tracked* Find(bool fromMouse, SDL_FingerID id);
  Tracked* Begin(bool fromMouse, SDL_FingerID id, Vec2 at);
  void Lift(Tracked& t, Vec2 at);
  void CancelAll(Input& in);

  std::array<Tracked, Input::kMaxTouches> touches_{};
  std::array<Touch, Input::kMaxTouches> out_{};
  float scaleX_ = 1, scaleY_ = 1;
  int drawableW_ = 1, drawableH_ = 1;
  Vec3 mouse_;
  bool buttons_[3] = {};
  bool quit_ = false, toggleFullscreen_ = false;
};

}  // namespace lull
