/*
 * Keeps the state of scripted fingers, keys, wheel and motion, and turns it into one frame of
 * engine input at each Apply. The other methods only change stored state; Apply reports the
 * touches and moves each finger on from Down to Held, or from Lifting to Up. A press needs an
 * Apply before its Release, or the touch ends without having begun.
 */
#include "platform/headless/scripted_input.h"

namespace lull {

void ScriptedInput::Press(Vec2 p) {
  target_ = p;
  primary_.pos = primary_.last = p;
  primary_.state = State::Down;
}

void ScriptedInput::Release() {
  // A finger that is up or already lifting is left alone, so a repeated release reports no second
  // end.
  if (primary_.state == State::Down || primary_.state == State::Held) primary_.state = State::Lifting;
}

void ScriptedInput::SetFingers(int n, int w, int h) {
  for (int i = 0; i < kExtra; ++i) {
    Finger& f = extra_[static_cast<size_t>(i)];
    // The count includes the primary finger: n = 3 wants extras 0 and 1, and n above 5 acts like
    // 5.
    bool want = i + 2 <= n;
    bool down = f.state == State::Down || f.state == State::Held;
    if (want && !down) {
      // Fixed points spread over the lower half of the screen, away from the primary finger's usual path.
      f.pos = f.last = {static_cast<float>(w) * (0.2f + 0.2f * static_cast<float>(i)), static_cast<float>(h) * 0.2f};
      f.state = State::Down;
    } else if (!want && down) {
      f.state = State::Lifting;
    }
  }
}

void ScriptedInput::SetMotion(Vec3 rr, Vec3 ua, Vec3 g, Vec3 a) {
  rotationRate_ = rr;
  userAcceleration_ = ua;
  gravity_ = g;
  acceleration_ = a;
}

void ScriptedInput::Apply(Input& in) {
  in.BeginFrame();
  std::array<Touch, 1 + kExtra> touches{};
  int n = 0;
  auto emit = [&](Finger& f, Vec2 moveTo) {
    switch (f.state) {
      case State::Up:
        return;
      case State::Down:
        f.pos = f.last = moveTo;
        touches[static_cast<size_t>(n++)] = {f.id, f.pos, {0, 0}, TouchPhase::Began};
        f.state = State::Held;
        return;
      case State::Held: {
        // The old position must be saved first: a move from (10, 10) to (13, 14) then gives the
        // delta (3, 4).
        f.last = f.pos;
        f.pos = moveTo;
        Vec2 d = f.pos - f.last;
        touches[static_cast<size_t>(n++)] = {f.id, f.pos, d, d == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved};
        return;
      }
      case State::Lifting:
        touches[static_cast<size_t>(n++)] = {f.id, f.pos, {0, 0}, TouchPhase::Ended};
        f.state = State::Up;
        return;
    }
  };
  // Runs before SetMouse, since it turns Down into Held and so presses the mouse button in the
  // frame the touch begins.
  emit(primary_, target_);
  for (Finger& f : extra_) emit(f, f.pos);
  in.SetTouches({touches.data(), static_cast<size_t>(n)});
  // The mouse follows the primary finger, as it does on a phone.
  in.SetMouse({primary_.pos.x, primary_.pos.y, 0}, primary_.state == State::Held);
  for (size_t k = 0; k < keys_.size(); ++k) in.SetKey(static_cast<Key>(k), keys_[k]);
  in.AddScroll({0, wheel_});
  // Wheel movement is used up by one frame, while keys and motion persist until changed.
  wheel_ = 0;
  in.rotationRate = rotationRate_;
  in.userAcceleration = userAcceleration_;
  in.gravity = gravity_;
  in.acceleration = acceleration_;
}

}  // namespace lull
