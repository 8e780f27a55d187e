/*
 * Each frame end checks for unsent events and enough elapsed unscaled time, then posts everything
 * from index sent_ onward as one batch. A nonzero pending_ blocks the next batch until the
 * response callback clears it.
 */
#include "app/analytics_uploader.h"

#include <nlohmann/json.hpp>

#include "platform/net/http_service.h"
#include "platform/scene/engine.h"

namespace lull {

AnalyticsUploader::~AnalyticsUploader() {
  // The response callback captures this, so an open request is cancelled before the object goes.
  if (pending_ != 0)
    if (auto* http = engine_->FindSystem<HttpService>()) http->client().Cancel(pending_);
}

void AnalyticsUploader::OnFrameEnd() {
  if (endpoint.empty() || pending_ != 0) return;
  const auto& events = engine_->analytics().events();
  float now = engine_->time().unscaledTime();
  // lastBatch_ starts at 0, so the first batch also waits for batchSeconds.
  if (sent_ >= events.size() || now - lastBatch_ < batchSeconds) return;
  lastBatch_ = now;
  std::string lines;
  for (size_t i = sent_; i < events.size(); ++i) {
    const Analytics::Event& e = events[i];
    nlohmann::json j{{"time", e.time}, {"event", e.event}, {"props", nlohmann::json::object()}};
    for (auto& [k, v] : e.props) j["props"][k] = v;
    j["elapsed"] = e.elapsed ? nlohmann::json(*e.elapsed) : nlohmann::json(nullptr);
    lines += j.dump();
    lines += '\n';
  }
  // Moves on before the outcome is known: with sent_ at 3 and 5 events, indexes 3 and 4 go out
  // once.
  sent_ = events.size();
  pending_ = engine_->System<HttpService>().client().PostForm(endpoint, {{"events", lines}}, [this](HttpResponse r) {
    pending_ = 0;
    if (!r.ok && !reportedFailure_) {
      reportedFailure_ = true;
      engine_->log().Write("Analytics upload failed: " + r.error);
    }
  });
}

}  // namespace lull
