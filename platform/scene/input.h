// What the backend saw this frame: touches, the mouse, keys, typed text and motion sensors.
// Positions are screen pixels with the origin at the bottom-left corner, y up.
// The backend writes it between frames; components only read it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/math_types.h"

namespace lull {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  Space,
  Escape,
  Return,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Tab,
  F3,
  F11,
  Up,
  Down,
  PageUp,
  PageDown,
  Shift,  // either shift key
  Count
};

class Input {
 public:
  static constexpr int kMaxTouches = 16;

  int touchCount() const { return touchCount_; }
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
  std::span<const Touch> touches() const { return {touches_.data(), static_cast<size_t>(touchCount_)}; }

  Vec3 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
  bool GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
  bool GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && mouseUp_[button]; }

  // The primary pointer: the first touch when there is one, else the mouse.
  Vec3 pointerPosition() const;
  bool pointerHeld() const;
  bool pointerWentDown() const;
  bool pointerWentUp() const;

  bool GetKey(Key k) const { return keyHeld_[static_cast<size_t>(k)]; }
  bool GetKeyDown(Key k) const { return keyDown_[static_cast<size_t>(k)]; }
  bool GetKeyUp(Key k) const { return keyUp_[static_cast<size_t>(k)]; }
  // UTF-8 text typed since the previous frame.
  std::string_view inputString() const { return text_; }
  // Wheel movement since the previous frame, in notches; y positive when the wheel turns away from
  // the user (the page's content moves down, toward its top).
  Vec2 mouseScrollDelta() const { return scroll_; }

  // Motion sensors, in the units the platform reports; zero on the desktop.
  Vec3 rotationRate;      // gyroscope, radians per second
  Vec3 gravity;           // gravity direction in g
  Vec3 userAcceleration;  // acceleration without gravity, in g
  Vec3 acceleration;      // raw accelerometer, gravity included, in g

  // --- written by the backend ---
  // Clears the went-down / went-up flags and the typed text of the previous frame.
  void BeginFrame();
  void SetTouches(std::span<const Touch> t);
  void SetMouse(Vec3 position, bool leftHeld, bool rightHeld = false, bool middleHeld = false);
  void SetKey(Key k, bool held);
  void AddText(std::string_view utf8);
  // A key held down that the system repeats: counts as pressed again this frame.
  void RepeatKey(Key k);
  void AddScroll(Vec2 notches) { scroll_ += notches; }

 private:
  std::array<Touch, kMaxTouches> touches_{};
  int touchCount_ = 0;
  Vec3 mousePosition_;
  bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{}, keyDown_{}, keyUp_{};
  std::string text_;
  Vec2 scroll_;
};

}  // namespace lull
