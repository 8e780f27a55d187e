// The engine's clocks. Game time and the scaled delta stop while timeScale is 0; the unscaled delta
// and unscaled time keep running. Inside a physics step deltaTime() is the fixed step.
// The two running clocks add up in double precision and are read as floats: a float sum of 1/60 s
// steps is 2.8 s short after an hour, a double one exact to the float it is read as. The frame
// deltas stay the floats they are.
#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace lull {

class Time {
 public:
  float timeScale = 1;           // global time scale, 0..any
  float fixedDeltaTime = 0.02f;  // seconds of game time per physics step
  int maxPhysicsStepsPerFrame = 8;
  float maximumDeltaTime = 1.f / 3;  // a longer frame (a stall) counts as this long

  float time() const { return static_cast<float>(time_); }
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  // The same clocks unrounded, for sums over long spans (seconds).
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  int frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }
  // Wall clock in seconds since 1970-01-01 UTC. With a real clock set it is read from that clock, so
  // a stall or a suspend (which the capped frame delta hides) does not make it lag; without one
  // (the simulator) it is the scripted start plus unscaled time, and repeats run to run.
  double utcNow() const { return utcClock_ ? utcClock_() : utcStart_ + unscaledTime_; }
  void SetUtcStart(double secondsSinceEpoch) { utcStart_ = secondsSinceEpoch; }
  // `clock` returns seconds since 1970-01-01 UTC; an empty one returns to the scripted clock.
  void SetUtcClock(std::function<double()> clock) { utcClock_ = std::move(clock); }
  // The system's wall clock, in seconds since 1970-01-01 UTC.
  static double SystemUtc();
  // Seconds east of UTC of the user's time zone at the instant `utc` (daylight saving included):
  // the system's zone, or the fixed offset set with SetLocalOffset (the simulator, so that its days
  // fall the same on every machine).
  int LocalOffsetSeconds(double utc) const;
  void SetLocalOffset(std::optional<int> secondsEastOfUtc) { localOffset_ = secondsEastOfUtc; }

 private:
  friend class Engine;
  double time_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double unscaledTime_ = 0;
  int frameCount_ = 0;
  bool inPhysicsStep_ = false;
  double utcStart_ = 0;
  std::function<double()> utcClock_;
  std::optional<int> localOffset_;
  float physicsAccumulator_ = 0;
};

}  // namespace lull
