// The engine's HTTP facility: one HttpClient polled at step 4 of every frame, so request completions
// run on the main thread in a later frame. Reached as engine.System<HttpService>().client().
#pragma once

#include "platform/net/http_client.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class HttpService : public EngineSystem {
 public:
  explicit HttpService(Engine&) {}
  HttpClient& client() { return client_; }
  void OnResumeRoutines() override { client_.Poll(); }

 private:
  HttpClient client_;
};

}  // namespace lull
