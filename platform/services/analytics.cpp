#include "platform/services/analytics.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/services/log.h"
#include "platform/services/safe_file_writer.h"
#include "platform/time/time.h"
#include "platform/text/utf8_repair.h"

namespace lull {

float Analytics::Now() const { return clock_ ? clock_->unscaledTime() : 0.f; }

void Analytics::StartTimedEvent(std::string_view name) {
  auto it = timed_.find(name);
  if (it != timed_.end()) it->second = Now();
  else
    timed_.emplace(std::string(name), Now());
}

void Analytics::SendEvent(std::string_view name, Props props) {
  // Property values may quote outside text; events are kept repaired so every later writer (the
  // file here, an uploader) sees UTF-8.
  Event e{Now(), ValidUtf8(name), {}, std::nullopt};
  for (auto& [k, v] : props) e.props.emplace_back(ValidUtf8(k), ValidUtf8(v));
  if (auto it = timed_.find(name); it != timed_.end()) {
    e.elapsed = e.time - it->second;
    timed_.erase(it);
  }
  if (!file_.empty()) {
    nlohmann::json j{{"time", e.time}, {"event", e.event}, {"props", nlohmann::json::object()}};
    for (auto& [k, v] : e.props) j["props"][k] = v;
    j["elapsed"] = e.elapsed ? nlohmann::json(*e.elapsed) : nlohmann::json(nullptr);
    const SafeFileWriter::Result r =
        SafeFileWriter::AppendLine(file_, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Said once: a file that refuses one event refuses the next the same way.
    if (!r.ok && !fileFailed_ && log_) log_->Write("Usage events are kept in memory only: " + r.error);
    fileFailed_ = fileFailed_ || !r.ok;
  }
  events_.push_back(std::move(e));
}

int Analytics::Count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.event == name; }));
}

}  // namespace lull
