/*
 * Sends each error to the log, then to the file if one is set, then to memory; the report is moved
 * last because the earlier steps read it.
 */
#include "platform/services/crash_reporter.h"

#include <nlohmann/json.hpp>

#include "platform/scene/time.h"
#include "platform/services/log.h"
#include "platform/services/user_paths.h"

namespace lull {

void CrashReporter::NotifyError(std::string_view message) {
  Report r{clock_ ? clock_->unscaledTime() : 0.f, std::string(message)};
  log_->Write(r.message);
  if (!file_.empty()) AppendLine(file_, nlohmann::json{{"time", r.time}, {"message", r.message}}.dump());
  reports_.push_back(std::move(r));
}

}  // namespace lull
