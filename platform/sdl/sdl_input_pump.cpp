/*
 * Collects SDL events during a frame and turns them into the engine's mouse, touch, key, scroll
 * and text input. SetSurface gives the scales, then each frame runs BeginFrame, Handle for each
 * event, and EndFrame. Touches live in slots that go from Free to Down, Held and Lifted or
 * Canceled; Handle changes the slots, while EndFrame reports them and moves them on, so that a
 * quick tap still shows both its beginning and its end. The left mouse button is tracked as a
 * touch beside the fingers. Quit and fullscreen wait as flags until taken.
 */
#include "platform/sdl/sdl_input_pump.h"

#include <SDL2/SDL_touch.h>

#include <span>
#include <utility>

namespace lull {

// Sizes of zero or less are replaced so the scales stay finite and usable. An 800x600 window with
// a 1600x1200 drawable gives a scale of 2 on both axes.
void SdlInputPump::SetSurface(int windowW, int windowH, int drawableW, int drawableH) {
  drawableW_ = drawableW > 0 ? drawableW : 1;
  drawableH_ = drawableH > 0 ? drawableH : 1;
  scaleX_ = windowW > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW) : 1.f;
  scaleY_ = windowH > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH) : 1.f;
}

Vec2 SdlInputPump::MousePixels(int x, int y) const {
  // SDL counts y downwards and the result counts it upwards. With those sizes, the mouse at (100,
  // 50) becomes (200, 1100).
  return {static_cast<float>(x) * scaleX_, static_cast<float>(drawableH_) - static_cast<float>(y) * scaleY_};
}

Vec2 SdlInputPump::FingerPixels(float x, float y) const {
  // Finger coordinates arrive as fractions of the window, so no scale is needed: (0.25, 0.25) on a
  // 1600x1200 drawable is (400, 900).
  return {x * static_cast<float>(drawableW_), (1.f - y) * static_cast<float>(drawableH_)};
}

// Maps keycodes, which follow the keyboard layout, not physical positions. Handle drops keys that
// give nullopt; typed characters come separately through SDL_TEXTINPUT.
std::optional<Key> SdlInputPump::MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F3:
      return Key::F3;
    case SDLK_F11:
      return Key::F11;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    default:
      return std::nullopt;
  }
}

// Also returns slots that are Lifted or Canceled but not yet reported, so callers must check the
// state. The id is ignored for the mouse, which has a single touch.
SdlInputPump::Tracked* SdlInputPump::Find(bool fromMouse, SDL_FingerID id) {
  for (Tracked& t : touches_)
    if (t.state != State::Free && t.fromMouse == fromMouse && (fromMouse || t.sdlId == id)) return &t;
  return nullptr;
}

SdlInputPump::Tracked* SdlInputPump::Begin(bool fromMouse, SDL_FingerID id, Vec2 at) {
  // The mouse touch keeps id 0, which fingers never get.
  int fingerId = 0;
  if (!fromMouse) {
    // The lowest id from 1 not held by a touch still being reported.
    for (fingerId = 1;; ++fingerId) {
      bool used = false;
      for (const Tracked& t : touches_) used |= t.state != State::Free && t.fingerId == fingerId;
      if (!used) break;
    }
  }
  for (Tracked& t : touches_) {
    if (t.state != State::Free) continue;
    // The reset clears what the slot's last touch left behind, such as a pending lift.
    t = Tracked{};
    t.state = State::Down;
    t.fromMouse = fromMouse;
    t.sdlId = id;
    t.fingerId = fingerId;
    t.position = t.framePosition = at;
    return &t;
  }
  return nullptr;  // more fingers than the engine reports: this one is ignored
}

void SdlInputPump::Lift(Tracked& t, Vec2 at) {
  if (t.state == State::Lifted || t.state == State::Canceled) return;
  t.position = at;
  // A touch not yet reported as begun only notes the lift: the coming EndFrame reports Began and
  // the one after it Ended. Going straight to Lifted would lose the Began.
  if (t.state == State::Down) t.liftPending = true;
  else
    t.state = State::Lifted;
}

void SdlInputPump::CancelAll(Input& in) {
  // Touches already Lifted are left to report their normal end. The canceled ones keep their slots
  // until EndFrame has reported them.
  for (Tracked& t : touches_)
    if (t.state != State::Free && t.state != State::Lifted) t.state = State::Canceled;
  for (bool& b : buttons_) b = false;
  in.SetMouse(mouse_, false, false, false);
}

void SdlInputPump::BeginFrame(Input& in) { in.BeginFrame(); }

void SdlInputPump::Handle(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      // A window that loses focus or is hidden (minimised, a browser tab in the background) never
      // hears of the fingers lifted meanwhile.
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN)
        CancelAll(in);
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, already seen as a finger event
      mouse_ = Vec3(MousePixels(e.motion.x, e.motion.y));
      in.SetMouse(mouse_, buttons_[0], buttons_[1], buttons_[2]);
      // Moves the touch only while the button is down; a Lifted touch keeps the position of its
      // release.
      if (Tracked* t = Find(true, 0); t && (t->state == State::Down || t->state == State::Held))
        t->position = mouse_.xy();
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                  : e.button.button == SDL_BUTTON_RIGHT  ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                         : -1;
      if (index < 0) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouse_ = Vec3(MousePixels(e.button.x, e.button.y));
      buttons_[index] = down;
      in.SetMouse(mouse_, buttons_[0], buttons_[1], buttons_[2]);
      // The right and middle buttons reach the engine as mouse buttons only.
      if (index != 0) break;
      Tracked* t = Find(true, 0);
      if (down) {
        if (!t) Begin(true, 0, mouse_.xy());
        else if (t->state == State::Lifted)
          t->state = State::Held;  // released and pressed again within a frame
        else if (t->state == State::Down)
          t->liftPending = false;
      } else if (t) {
        Lift(*t, mouse_.xy());
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already seen as the mouse
      Vec2 at = FingerPixels(e.tfinger.x, e.tfinger.y);
      // A motion with no slot starts a touch, so a finger turned away while all slots were taken
      // is picked up by a later motion once one is free.
      Tracked* t = Find(false, e.tfinger.fingerId);
      if (e.type == SDL_FINGERUP) {
        if (t) Lift(*t, at);
      } else if (!t || t->state == State::Lifted || t->state == State::Canceled) {
        // A finger SDL reuses the id of within one frame, or one whose down event was missed.
        if (!t || e.type == SDL_FINGERDOWN) Begin(false, e.tfinger.fingerId, at);
      } else {
        t->position = at;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::optional<Key> k = MapKey(e.key.keysym.sym);
      if (!k) break;
      if (e.key.repeat) {
        // Holding Tab or an arrow walks on, as everywhere else; other keys act once per press.
        const bool walks = *k == Key::Tab || *k == Key::Left || *k == Key::Right || *k == Key::Up || *k == Key::Down;
        if (walks && e.type == SDL_KEYDOWN) in.RepeatKey(*k);
        break;
      }
      bool down = e.type == SDL_KEYDOWN;
      in.SetKey(*k, down);
      // The engine gets F11 as a key as well. Repeats have left above, so holding it toggles once.
      if (down && *k == Key::F11) toggleFullscreen_ = true;
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A touchpad can send fractions, such as 0.25, while the whole-number field is still 0; the
      // latter serves only when the precise value is zero.
      float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      float dx = e.wheel.preciseX != 0 ? e.wheel.preciseX : static_cast<float>(e.wheel.x);
      // SDL marks reversed scrolling with this flag, and negating brings the values back to the
      // usual direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      in.AddScroll({dx, dy});
      break;
    }
    case SDL_TEXTINPUT:
      in.AddText(e.text.text);
      break;
    default:
      break;
  }
}

void SdlInputPump::EndFrame(Input& in) {
  int n = 0;
  for (Tracked& t : touches_) {
    if (t.state == State::Free) continue;
    // Each slot in use takes one entry, so out_ needs room for as many touches as there are slots.
    Touch& o = out_[static_cast<size_t>(n++)];
    o.fingerId = t.fingerId;
    o.position = t.position;
    o.deltaPosition = t.position - t.framePosition;
    switch (t.state) {
      case State::Down:
        o.phase = TouchPhase::Began;
        // Movement between the press and this call is not reported as a delta: a touch pressed at
        // x 100 and now at 110 begins at 110, and later deltas count from there.
        o.deltaPosition = {};
        t.state = t.liftPending ? State::Lifted : State::Held;
        t.liftPending = false;
        break;
      case State::Held:
        o.phase = o.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        break;
      case State::Lifted:
        o.phase = TouchPhase::Ended;
        // Freed only after its last report, so the finger id cannot go to a new touch while the
        // old one is still due.
        t.state = State::Free;
        break;
      case State::Canceled:
        o.phase = TouchPhase::Canceled;
        t.state = State::Free;
        break;
      case State::Free:
        break;
    }
    t.framePosition = t.position;
  }
  // Ascending finger ids: the mouse touch (0) first, then the fingers in the order of their ids.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && out_[static_cast<size_t>(j - 1)].fingerId > out_[static_cast<size_t>(j)].fingerId; --j)
      std::swap(out_[static_cast<size_t>(j - 1)], out_[static_cast<size_t>(j)]);
  in.SetTouches(std::span<const Touch>(out_.data(), static_cast<size_t>(n)));
  in.SetMouse(mouse_, buttons_[0], buttons_[1], buttons_[2]);
  // The pump reads no motion sensors, so these are set to zero each frame.
  in.rotationRate = in.gravity = in.userAcceleration = in.acceleration = Vec3{};
}

// Reading clears the flag, so the caller must remember a true answer, as DesktopRunner::Step does
// in quit_.
bool SdlInputPump::TakeQuitRequest() { return std::exchange(quit_, false); }
bool SdlInputPump::TakeFullscreenToggle() { return std::exchange(toggleFullscreen_, false); }

// Includes touches that have ended but still await their last report.
int SdlInputPump::activeTouchCount() const {
  int n = 0;
  for (const Tracked& t : touches_) n += t.state != State::Free ? 1 : 0;
  return n;
}

}  // namespace lull
