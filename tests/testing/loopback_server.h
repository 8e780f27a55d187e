// A real HTTP server on 127.0.0.1 at a free port, running on its own thread, for tests of code
// that talks HTTP (form uploads, picture downloads). Register handlers, Start(), point requests at
// Url("/path"); the destructor stops it. Every request it answered is recorded.
//
// With LoopbackTls::SelfSigned it speaks https with a certificate for 127.0.0.1 made at
// construction and trusted by nobody unless the test hands out CertificatePem().
//
// Public surface: LoopbackServer (Handle, Start, Stop, Port, Url, Received, Hold, CertificatePem),
// LoopbackRequest, LoopbackReply, LoopbackTls.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lull::testing {

struct LoopbackRequest {
  std::string method;
  std::string path;
  std::string body;
  // Header names as sent; lookups through Header() ignore case.
  std::multimap<std::string, std::string> headers;
  std::string Header(std::string_view name) const;
};

struct LoopbackReply {
  LoopbackReply() = default;
  LoopbackReply(int status_, std::string body_, std::string contentType_ = "text/plain",
                std::vector<std::pair<std::string, std::string>> headers_ = {})
      : status(status_), body(std::move(body_)), contentType(std::move(contentType_)), headers(std::move(headers_)) {}

  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
};

enum class LoopbackTls { Off, SelfSigned };

class LoopbackServer {
 public:
  using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

  explicit LoopbackServer(LoopbackTls tls = LoopbackTls::Off);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Before Start(): answer `method` ("GET", "POST") requests for exactly `path`. Unregistered
  // paths get 404.
  void Handle(std::string method, std::string path, Handler handler);
  // Binds 127.0.0.1 on a port the system picks and starts serving; false if it could not bind.
  // Connections are accepted from the moment it returns.
  bool Start();
  // Wakes handlers waiting in Hold(), then shuts the server down. Idempotent.
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path ("https://..." with TLS).
  std::string Url(std::string_view path) const;
  // The self-signed certificate in PEM form (subject and IP address 127.0.0.1); empty without TLS.
  const std::string& CertificatePem() const { return certificatePem_; }
  // Requests answered so far, in order of arrival (safe to call while serving).
  std::vector<LoopbackRequest> Received() const;

  // For handlers that must keep a client waiting: sleeps up to `duration`, returning early when
  // the server is stopping. True if the whole duration passed.
  bool Hold(std::chrono::milliseconds duration);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  bool tls_ = false;
  std::string certificatePem_;
};

}  // namespace lull::testing
