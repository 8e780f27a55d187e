// The engine's clocks. Game time and the scaled delta stop while timeScale is 0; the unscaled delta
// and unscaled time keep running. Inside a physics step deltaTime() is the fixed step.
#pragma once

namespace lull {

class Time {
 public:
  float timeScale = 1;             // global time scale, 0..any
  float fixedDeltaTime = 0.02f;    // seconds of game time per physics step
  int maxPhysicsStepsPerFrame = 8;
  float maximumDeltaTime = 1.f / 3;  // a longer frame (a stall) counts as this long

  float time() const { return time_; }
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float unscaledTime() const { return unscaledTime_; }
  int frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }
  // Wall clock in seconds since 1970-01-01 UTC; advances with unscaled time.
  double utcNow() const { return utcStart_ + unscaledTime_; }
  void SetUtcStart(double secondsSinceEpoch) { utcStart_ = secondsSinceEpoch; }

 private:
  friend class Engine;
  float time_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float unscaledTime_ = 0;
  int frameCount_ = 0;
  bool inPhysicsStep_ = false;
  double utcStart_ = 0;
  float physicsAccumulator_ = 0;
};

}  // namespace lull
