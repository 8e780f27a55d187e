// The desktop's HTTP transport: libcurl's multi interface, the library opened at the first
// request (curl_library.h). Only http and https are spoken, a request sent over https is never
// redirected to http, TLS peers are verified, and every transfer has a connect and a total limit.
//
// Public surface: CurlTransport.
#pragma once

#include <memory>
#include <vector>

#include "platform/net/http_transport.h"

namespace lull {

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  std::string Unavailable() const override;
  void Start(HttpRequestBase& request, bool post, const HttpClientSettings& settings) override;
  void Abort(HttpRequestBase& request) override;
  void Advance() override;
  void WaitForActivity(std::chrono::milliseconds maxWait) override;

 private:
  struct Multi;
  std::unique_ptr<Multi> multi_;
};

}  // namespace lull
