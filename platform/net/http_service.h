// The engine's HTTP facility: one HttpClient polled at step 4 of every frame, so request completions
// run on the main thread in a later frame. Reached as engine.System<HttpService>().client(). Its
// transport is the one the backend handed the engine (EngineServices::httpTransport); without one
// only canned outcomes settle.
#pragma once

#include "platform/net/http_client.h"
#include "platform/net/http_transport.h"
#include "platform/scene/engine.h"
#include "platform/scene/engine_system.h"

namespace lull {

class HttpService : public EngineSystem {
 public:
  explicit HttpService(Engine& engine)
      : client_({}, engine.httpTransport() ? engine.httpTransport()() : std::unique_ptr<HttpTransport>()) {}
  HttpClient& client() { return client_; }
  void OnResumeRoutines() override { client_.Poll(); }

 private:
  HttpClient client_;
};

}  // namespace lull
