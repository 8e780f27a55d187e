// Asynchronous HTTP for the main thread: form POSTs and picture downloads over the transport the
// backend hands in (http_transport.h). Nothing happens on another thread as far as callers can
// see: Poll(), called once per frame, drives the transfers and runs the completion callbacks, and a
// request started in one frame completes at the earliest in the Poll of the next. Only http and
// https are spoken, TLS peers are verified, and every request has a connect and a total limit.
//
// Public surface: HttpClient (PostForm, Get, GetPicture, Cancel, Poll, PendingCount,
// WaitForActivity, SetCanned, SetCannedError, SetCannedOnly, ClearCanned, Settings, SetSettings),
// HttpResponse, PictureResponse, HttpClientSettings, HttpRequestId, HttpBody, FormField,
// EncodeForm().
#pragma once

#include "platform/net/http_transport.h"
#include "platform/net/image_decode.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lull {

struct HttpResponse {
  // True for a completed exchange whose final status is below 400 (after redirects).
  bool ok = false;
  // The final HTTP status; 0 when no response arrived (refused, timed out before any reply...).
  long status = 0;
  std::vector<uint8_t> body;
  // Why it failed, empty when ok: libcurl's text for transport failures, the status line
  // ("HTTP/1.1 404 Not Found") for statuses of 400 and above, or this client's own text for a
  // request it refused to send. Always UTF-8: bytes of a server's text that are not are replaced
  // by U+FFFD, so the text can go to any writer as it is.
  std::string error;
};

struct PictureResponse {
  HttpResponse http;
  // Set when the body decoded as a PNG or JPEG; a failed request never has an image.
  bool hasImage = false;
  DecodedImage image;
  // Why an ok response gave no picture (not a PNG/JPEG, too large); empty otherwise.
  std::string decodeError;
};

struct HttpClientSettings {
  std::chrono::milliseconds connectTimeout{10000};
  // The whole exchange, redirects included.
  std::chrono::milliseconds totalTimeout{30000};
  long maxRedirects = 5;
  // Larger bodies abort the transfer: a reply can never claim more memory than this.
  size_t maxBodyBytes = 16 * 1024 * 1024;
  ImageDecodeLimits pictureLimits;
  // CA certificates (PEM) that peers are verified against instead of the default bundle, for a
  // private endpoint; empty: the system's trust store. Verification itself is never turned off.
  std::string trustedCaPem;
  std::string userAgent = "lull/0.1";
};

using HttpRequestId = uint64_t;  // 0 is never a request

// What a request does with the reply's body. Keep: the body is read (up to maxBodyBytes; a larger
// one fails the request) and handed over. Discard: the caller needs only the outcome, so no byte
// of the body is read: the exchange ends once the final status and headers have arrived, and a
// body of any size (or one that never ends) cannot turn an accepted request into a failure.
enum class HttpBody { Keep, Discard };
using FormField = std::pair<std::string, std::string>;

// application/x-www-form-urlencoded: name=value pairs joined by '&', space as '+', every byte but
// ASCII letters, digits and * - . _ percent-encoded (upper-case hex) as UTF-8 bytes.
std::string EncodeForm(const std::vector<FormField>& fields);

class HttpClient {
 public:
  using ResponseCallback = std::function<void(HttpResponse)>;
  using PictureCallback = std::function<void(PictureResponse)>;

  // `transport` carries what reaches the network (libcurl's on the desktop, the Fetch API in a
  // page: the backend's choice); without one only canned and refused outcomes settle, and every
  // other request fails with "HTTP client unavailable (…)".
  explicit HttpClient(HttpClientSettings settings = {}, std::unique_ptr<HttpTransport> transport = nullptr);
  // Requests still running are cancelled; their callbacks never run.
  ~HttpClient();
  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Every start returns at once; `done` runs exactly once, inside a later Poll() (unless the
  // request is cancelled or the client destroyed first). A URL that is empty or not http(s)
  // fails the same way, through `done`.
  HttpRequestId PostForm(std::string_view url, const std::vector<FormField>& fields, ResponseCallback done,
                         HttpBody body = HttpBody::Keep);
  HttpRequestId Get(std::string_view url, ResponseCallback done);
  // Downloads and decodes a PNG or JPEG into RGBA pixels.
  HttpRequestId GetPicture(std::string_view url, PictureCallback done);

  // Drops a request whose callback has not run yet; its callback never runs. False when the id
  // is unknown or already completed. Use it when the owner of the callback goes away.
  bool Cancel(HttpRequestId id);

  // Once per frame, on the thread that owns the client: advances transfers without blocking and
  // runs the callbacks of requests that finished and were started before the previous Poll.
  // Callbacks may start or cancel requests; they must not destroy the client.
  void Poll();
  // Requests whose callbacks have not run yet.
  size_t PendingCount() const;
  // Blocks up to `maxWait` until a transfer has something to do. For drivers without a frame
  // loop (tools, tests); a frame never calls it.
  void WaitForActivity(std::chrono::milliseconds maxWait);

  // Canned outcomes (simulator, tests): a request to exactly `url` completes in a later Poll with
  // this outcome and never touches the network. A canned status of 400 or above is a failure.
  void SetCanned(std::string url, long status, std::vector<uint8_t> body = {});
  void SetCannedError(std::string url, std::string error);
  // In canned-only mode a URL without a canned outcome fails with "no canned response for <url>".
  void SetCannedOnly(bool cannedOnly);
  void ClearCanned();

  const HttpClientSettings& Settings() const;
  // Applies to requests started afterwards.
  void SetSettings(const HttpClientSettings& settings);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lull
