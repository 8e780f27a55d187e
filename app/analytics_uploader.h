// Sends the analytics events to an endpoint when the command line names one (--analytics-endpoint);
// without one nothing leaves the machine. Events go in batches, as one form field "events" holding
// JSON lines, at most one request in flight; a failed batch is logged once and dropped, never retried
// in a loop.
#pragma once

#include <string>

#include "platform/net/http_client.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class AnalyticsUploader : public EngineSystem {
 public:
  explicit AnalyticsUploader(Engine& engine) : engine_(&engine) {}
  ~AnalyticsUploader() override;

  std::string endpoint;     // http or https; empty: off
  float batchSeconds = 30;  // unscaled seconds between batches

  void OnFrameEnd() override;
  size_t sent() const { return sent_; }

 private:
  Engine* engine_;
  size_t sent_ = 0;  // events handed to a request so far
  float lastBatch_ = 0;
  HttpRequestId pending_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace lull
