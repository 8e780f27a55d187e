// The page's HTTP transport, on the Fetch API (emscripten_fetch). The page's one thread runs the
// fetch callbacks between frames; they only record the outcome, and HttpClient delivers it at the
// next Poll, so completions keep the desktop's timing. The browser verifies TLS, keeps its own
// connection limits and follows redirects itself; the transport adds the total time limit and
// the body size limit.
//
// Public surface: FetchTransport.
#pragma once

#include "platform/net/http_transport.h"

namespace lull {

class FetchTransport final : public HttpTransport {
 public:
  void Start(HttpRequestBase& request, bool post, const HttpClientSettings& settings) override;
  void Abort(HttpRequestBase& request) override;
};

}  // namespace lull
