// Offers each saved exercise session to the device's health-data store as one mindful session,
// through the engine's health-store bridge. A scene singleton registered at start; at most one write
// is in flight, and a session closed while one is pending is dropped, not queued.
//
// Public surface: errorLabel; Instance() (null before start), writing(), WriteMindfulSession(start,
// end), OnDataWritten(ok, error); Inspect.
// Failures: a write that comes back failed takes the error path (logs "log", shows the error's
// description in errorLabel, clears `writing`) instead of reporting "Data Written!".
#pragma once

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"

namespace lull {

class HealthStore;
class Text;

class HealthKitMindfulness : public Component, public SceneSingleton<HealthKitMindfulness> {
  LULL_COMPONENT(HealthKitMindfulness)
 public:
  HealthKitMindfulness();
  ~HealthKitMindfulness() override;

  Text* errorLabel = nullptr;  // shows a failed write's description, when set

  // A write has been handed to the bridge and its completion has not come back. On a device
  // without a health store this stays set after the first write for the rest of the run.
  bool writing() const { return writing_; }

  // Offers one mindful session; times are seconds since 1970-01-01 UTC. Dropped while a write is
  // pending.
  void WriteMindfulSession(double startUtc, double endUtc);
  // The completion of a successful write: logs "Data Written!", clears an error shown by an earlier
  // failure and clears `writing`. Both arguments are ignored.
  void OnDataWritten(bool ok, const std::string& error);

  void OnStart() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 private:
  // The completion of a failed write: logs "log", shows the description in errorLabel, clears
  // `writing`.
  void OnDataWriteFailed(bool ok, const std::string& error);

  HealthStore* healthStore = nullptr;  // the engine's bridge, found at start
  bool writing_ = false;
  // Completions check it: one arriving after this component is gone does nothing.
  std::shared_ptr<HealthKitMindfulness*> alive_;
};

}  // namespace lull
