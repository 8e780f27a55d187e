// Scripted fingers, keys and motion for the headless backend: the primary finger goes down, moves and
// lifts; extra fingers stand at fixed points. Produces each frame's touches with their phases and deltas.
#pragma once

#include <array>

#include "platform/scene/input.h"

namespace lull {

class ScriptedInput {
 public:
  void Press(Vec2 screenPoint);
  void MoveTo(Vec2 screenPoint) { target_ = screenPoint; }
  void Release();
  // n fingers in all: n >= 2 adds fingers at fixed points, 1 (or 0) lifts the extra ones.
  void SetFingers(int n, int screenWidth, int screenHeight);
  void SetKey(Key k, bool down) { keys_[static_cast<size_t>(k)] = down; }
  // Wheel notches given to the next frame only.
  void AddWheel(float notches) { wheel_ += notches; }
  void SetMotion(Vec3 rotationRate, Vec3 userAcceleration, Vec3 gravity, Vec3 acceleration);

  bool pressed() const { return primary_.state == State::Held || primary_.state == State::Down; }
  Vec2 position() const { return target_; }

  // Writes this frame's state into the engine's input (calls BeginFrame first).
  void Apply(Input& in);

 private:
  enum class State { Up, Down, Held, Lifting };
  struct Finger {
    explicit Finger(int i = 0) : id(i) {}
    int id;
    State state = State::Up;
    Vec2 pos, last;
  };
  static constexpr int kExtra = 4;

  Finger primary_{0};
  std::array<Finger, kExtra> extra_{Finger{1}, Finger{2}, Finger{3}, Finger{4}};
  Vec2 target_;
  std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
  float wheel_ = 0;
  Vec3 rotationRate_, userAcceleration_, gravity_{0, -1, 0}, acceleration_{0, -1, 0};
};

}  // namespace lull
