// How a backend moves the bytes of one HTTP request: libcurl on the desktop, the Fetch API in a
// page. HttpClient owns the requests (ids, canned and refused outcomes, cancelling, delivery one
// frame later); a transport only carries a request that reached the network and records its
// outcome in it, from Advance() or from callbacks of its own that run between frames.
//
// Public surface: HttpTransfer, HttpTransport (Start, Abort, Advance, WaitForActivity, Unavailable).
#pragma once

#include <chrono>
#include <string>

namespace lull {

struct HttpClientSettings;
struct HttpRequestBase;

// A transport's own state of one request while it travels (kept in the request).
struct HttpTransfer {
  virtual ~HttpTransfer() = default;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Why no request can travel (the library is missing, say); empty when the transport works.
  virtual std::string Unavailable() const { return {}; }
  // Starts `request`; a transfer that cannot start fails the request (HttpRequestBase::Fail).
  // `settings` hold the limits the request is sent with. `request` stays at its address until it
  // is finished or aborted.
  virtual void Start(HttpRequestBase& request, bool post, const HttpClientSettings& settings) = 0;
  // Ends a transfer still running; its outcome is never recorded. Harmless on a finished request.
  virtual void Abort(HttpRequestBase& request) = 0;
  // Once per Poll, before delivery: advances transfers without blocking and records outcomes.
  virtual void Advance() {}
  // Blocks until a transfer has activity or `maxWait` passed (tests and start-up loops only).
  virtual void WaitForActivity(std::chrono::milliseconds /*maxWait*/) {}
};

// The transport of a build without one: every request that would reach the network fails.
class NoHttpTransport final : public HttpTransport {
 public:
  std::string Unavailable() const override { return "no network transport in this program"; }
  void Start(HttpRequestBase& request, bool post, const HttpClientSettings& settings) override;
  void Abort(HttpRequestBase&) override {}
};

}  // namespace lull
