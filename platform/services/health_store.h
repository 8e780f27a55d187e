// The bridge to a health-data store: availability, authorization, and writing one mindful session.
// Completions run on the main thread in a later frame. The desktop store is unavailable.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lull {

class HealthStore {
 public:
  using Completion = std::function<void(bool ok, const std::string& error)>;
  struct Write {
    double startUtc;  // seconds since 1970-01-01 UTC
    double endUtc;
  };

  virtual ~HealthStore() = default;
  virtual bool IsAvailable() const { return false; }
  virtual void Authorize(Completion done);
  virtual void WriteMindfulSession(double startUtc, double endUtc, Completion done);
  // Called by the engine at step 4 of each frame: runs the completions that are due.
  virtual void ResumeRoutines();

  const std::vector<Write>& writes() const { return writes_; }

 protected:
  std::vector<Write> writes_;
  std::vector<std::function<void()>> due_;
};

// A store that is available and records every write (the simulator on "iOS").
class RecordingHealthStore : public HealthStore {
 public:
  bool IsAvailable() const override { return true; }
  void Authorize(Completion done) override;
  void WriteMindfulSession(double startUtc, double endUtc, Completion done) override;
};

}  // namespace lull
