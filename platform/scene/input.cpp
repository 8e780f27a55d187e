/*
 * Turns the device states handed in by the backend into held states and one-frame edges, and
 * merges touch and mouse into one primary pointer. BeginFrame has to come before a frame's other
 * writes, since it wipes the edges, text and scroll they record. Held states, touches and the
 * mouse position carry over until their setters replace them.
 */
#include "platform/scene/input.h"

#include <algorithm>

namespace lull {

Vec3 Input::pointerPosition() const {
  if (touchCount_ > 0) return {touches_[0].position.x, touches_[0].position.y, 0};
  return mousePosition_;
}

bool Input::pointerHeld() const {
  if (touchCount_ > 0) return touches_[0].phase != TouchPhase::Ended && touches_[0].phase != TouchPhase::Canceled;
  return mouseHeld_[0];
}

bool Input::pointerWentDown() const {
  if (touchCount_ > 0) return touches_[0].phase == TouchPhase::Began;
  return mouseDown_[0];
}

bool Input::pointerWentUp() const {
  if (touchCount_ > 0) return touches_[0].phase == TouchPhase::Ended || touches_[0].phase == TouchPhase::Canceled;
  return mouseUp_[0];
}

void Input::BeginFrame() {
  for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
  keyDown_.fill(false);
  keyUp_.fill(false);
  text_.clear();
  scroll_ = {};
}

void Input::SetTouches(std::span<const Touch> t) {
  // Touches beyond kMaxTouches are dropped: 20 passed in leave the first 16.
  touchCount_ = static_cast<int>(std::min(t.size(), touches_.size()));
  std::copy_n(t.begin(), touchCount_, touches_.begin());
}

void Input::SetMouse(Vec3 position, bool leftHeld, bool rightHeld, bool middleHeld) {
  mousePosition_ = position;
  bool held[3] = {leftHeld, rightHeld, middleHeld};
  for (int i = 0; i < 3; ++i) {
    // Edges are only raised here, not lowered, so a press and a release delivered by two calls
    // within one frame both stay visible.
    if (held[i] && !mouseHeld_[i]) mouseDown_[i] = true;
    if (!held[i] && mouseHeld_[i]) mouseUp_[i] = true;
    mouseHeld_[i] = held[i];
  }
}

void Input::SetKey(Key k, bool held) {
  auto i = static_cast<size_t>(k);
  if (held && !keyHeld_[i]) keyDown_[i] = true;
  if (!held && keyHeld_[i]) keyUp_[i] = true;
  keyHeld_[i] = held;
}

void Input::RepeatKey(Key k) {
  auto i = static_cast<size_t>(k);
  if (keyHeld_[i]) keyDown_[i] = true;
}

void Input::AddText(std::string_view utf8) { text_.append(utf8); }

}  // namespace lull
