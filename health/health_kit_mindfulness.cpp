#include "health/health_kit_mindfulness.h"

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/services/health_store.h"
#include "platform/ui/text.h"

namespace lull {

HealthKitMindfulness::HealthKitMindfulness() : alive_(std::make_shared<HealthKitMindfulness*>(this)) {}

HealthKitMindfulness::~HealthKitMindfulness() { *alive_ = nullptr; }

void HealthKitMindfulness::OnStart() {
  engine().singletons().Register(*this);
  healthStore = &engine().healthStore();
  // Only the phone's store asks the user; elsewhere nothing more happens at start.
  if (engine().device().platform == RuntimePlatform::IPhonePlayer) healthStore->Authorize({});
}

void HealthKitMindfulness::OnTeardown() {
  engine().singletons().Unregister(*this);
  *alive_ = nullptr;
}

void HealthKitMindfulness::WriteMindfulSession(double startUtc, double endUtc) {
  // At most one write in flight: a session closed meanwhile is dropped, not queued.
  if (writing_) return;
  std::weak_ptr<HealthKitMindfulness*> alive = alive_;
  HealthStore::Completion done = [alive](bool ok, const std::string& error) {
    auto self = alive.lock();
    if (!self || !*self) return;  // the component went away while the write was pending
    if (ok) (*self)->OnDataWritten(ok, error);
    else
      (*self)->OnDataWriteFailed(ok, error);
  };
  writing_ = true;
  if (!healthStore) healthStore = &engine().healthStore();
  // Without a store nothing is written and no completion comes: writing stays set for the run.
  if (healthStore->IsAvailable()) healthStore->WriteMindfulSession(startUtc, endUtc, std::move(done));
}

void HealthKitMindfulness::OnDataWritten(bool, const std::string&) {
  engine().log().Write("Data Written!");
  // An earlier failure no longer holds once a write has gone through.
  if (errorLabel && !errorLabel->text().empty()) errorLabel->SetText("");
  writing_ = false;
}

void HealthKitMindfulness::OnDataWriteFailed(bool, const std::string& error) {
  engine().log().Write("log");
  if (errorLabel) errorLabel->SetText(error);
  writing_ = false;
}

void HealthKitMindfulness::Inspect(Inspector& in) {
  in.Field("errorLabel", errorLabel);
  in.Property("writing", writing_);
  in.Property("isAvailable", healthStore ? healthStore->IsAvailable() : engine().healthStore().IsAvailable());
  in.Handler("WriteMindfulSession",
             [this](const nlohmann::json& a) { WriteMindfulSession(a.at(0).get<double>(), a.at(1).get<double>()); });
}

}  // namespace lull
