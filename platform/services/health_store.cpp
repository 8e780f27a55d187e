/*
 * Answers requests through queued completions that ResumeRoutines runs, so a caller is never
 * called back inside its own request.
 */
#include "platform/services/health_store.h"

namespace lull {

void HealthStore::Authorize(Completion done) {
  if (done) due_.push_back([done] { done(false, "The health store is not available on this device"); });
}

void HealthStore::WriteMindfulSession(double, double, Completion done) {
  if (done) due_.push_back([done] { done(false, "The health store is not available on this device"); });
}

void HealthStore::ResumeRoutines() {
  if (due_.empty()) return;
  std::vector<std::function<void()>> run;
  // Swapping first lets a completion make a new request: it lands in the emptied due_ and waits
  // for the next call.
  run.swap(due_);
  for (auto& f : run) f();
}

void RecordingHealthStore::Authorize(Completion done) {
  if (done) due_.push_back([done] { done(true, {}); });
}

void RecordingHealthStore::WriteMindfulSession(double startUtc, double endUtc, Completion done) {
  writes_.push_back({startUtc, endUtc});
  if (done) due_.push_back([done] { done(true, {}); });
}

}  // namespace lull
