#include "platform/services/crash_reporter.h"

#include <nlohmann/json.hpp>

#include "platform/time/time.h"
#include "platform/services/log.h"
#include "platform/services/safe_file_writer.h"
#include "platform/text/utf8_repair.h"

namespace lull {

void CrashReporter::NotifyError(std::string_view message) {
  // Messages carry text from outside (server replies, file names); the report, the log and the file
  // all hold the same repaired text, so no writer can be handed bytes that are not UTF-8.
  Report r{clock_ ? clock_->unscaledTime() : 0.f, ValidUtf8(message)};
  log_->Write(r.message);
  if (!file_.empty()) {
    const nlohmann::json line{{"time", r.time}, {"message", r.message}};
    const SafeFileWriter::Result w =
        SafeFileWriter::AppendLine(file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!w.ok && !fileFailed_) log_->Write("Error reports are kept in memory only: " + w.error);
    fileFailed_ = fileFailed_ || !w.ok;
  }
  reports_.push_back(std::move(r));
}

}  // namespace lull
