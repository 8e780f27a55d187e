// HttpClient for the browser, on the Fetch API (emscripten_fetch). The page's one thread runs the
// fetch callbacks between frames; they only record the outcome, and Poll() at step 4 delivers
// outcomes of requests started before the previous Poll, so completions keep the desktop's timing
// (never inside the start call, at the earliest in the next frame). The browser verifies TLS, keeps
// its own connection limits and follows redirects itself; the client adds the total time limit
// and the body size limit. Canned outcomes behave as on the desktop.
#include "platform/net/http_client.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/net/http_common.h"
#include "platform/net/http_request_book.h"

namespace lull {

struct HttpClient::Impl {
  struct Request : HttpRequestBase {
    emscripten_fetch_t* fetch = nullptr;  // while the browser works on it
  };

  explicit Impl(HttpClientSettings s) : settings(std::move(s)) {}
  ~Impl() {
    for (auto& request : book.requests) Abort(*request);
  }

  static void Abort(Request& request) {
    if (request.fetch) {
      request.fetch->userData = nullptr;
      emscripten_fetch_close(request.fetch);  // aborts a fetch still running
      request.fetch = nullptr;
    }
  }

  void Start(Request& request, bool post) {
    if (book.SettleWithoutNetwork(request, settings.pictureLimits)) return;
    request.maxBodyBytes = settings.maxBodyBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(settings.totalTimeout.count());
    attr.userData = &request;
    attr.onsuccess = &Impl::OnDone;
    attr.onerror = &Impl::OnDone;
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (post) {
      attr.requestHeaders = kFormHeaders;
      attr.requestData = request.postBody.data();
      attr.requestDataSize = request.postBody.size();
    }
    request.fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!request.fetch) request.Fail("could not start the transfer");
  }

  // Success and failure alike: the status tells them apart (0: no reply at all).
  static void OnDone(emscripten_fetch_t* fetch) {
    auto* request = static_cast<Request*>(fetch->userData);
    if (!request) return;
    HttpResponse& r = request->response;
    r.status = fetch->status;
    request->finished = true;
    if (fetch->status == 0) {
      r.ok = false;
      r.error = "request failed (no reply from " + request->url + ")";
    } else if (!request->discardBody && fetch->numBytes > request->maxBodyBytes) {
      r.ok = false;
      r.error = "response body larger than " + std::to_string(request->maxBodyBytes) + " bytes";
    } else if (fetch->status >= 400) {
      r.ok = false;
      // HTTP/2 and later carry no reason phrase; give the usual one so the text reads the same.
      r.error = fetch->statusText[0] != '\0' ? std::to_string(fetch->status) + " " + fetch->statusText
                                             : HttpStatusText(fetch->status);
    } else {
      r.ok = true;
      if (!request->discardBody) r.body.assign(fetch->data, fetch->data + fetch->numBytes);
    }
    request->fetch = nullptr;
    emscripten_fetch_close(fetch);
  }

  HttpClientSettings settings;
  HttpRequestBook<Request> book;
};

HttpClient::HttpClient(HttpClientSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpRequestId HttpClient::PostForm(std::string_view url, const std::vector<FormField>& fields, ResponseCallback done,
                                   HttpBody body) {
  auto& request = impl_->book.Add(url, HttpRequestKind::Response);
  request.onResponse = std::move(done);
  request.postBody = EncodeForm(fields);
  request.discardBody = body == HttpBody::Discard;
  impl_->Start(request, true);
  return request.id;
}

HttpRequestId HttpClient::Get(std::string_view url, ResponseCallback done) {
  auto& request = impl_->book.Add(url, HttpRequestKind::Response);
  request.onResponse = std::move(done);
  impl_->Start(request, false);
  return request.id;
}

HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  auto& request = impl_->book.Add(url, HttpRequestKind::Picture);
  request.onPicture = std::move(done);
  impl_->Start(request, false);
  return request.id;
}

bool HttpClient::Cancel(HttpRequestId id) { return impl_ && impl_->book.Cancel(id, &Impl::Abort); }
void HttpClient::Poll() {
  if (impl_) impl_->book.Deliver(impl_->settings.pictureLimits);
}
size_t HttpClient::PendingCount() const { return impl_ ? impl_->book.Pending() : 0; }
// The page cannot block; transfers advance between frames on their own.
void HttpClient::WaitForActivity(std::chrono::milliseconds) {}

void HttpClient::SetCanned(std::string url, long status, std::vector<uint8_t> body) {
  impl_->book.canned[std::move(url)] = HttpCanned{status, std::move(body), {}};
}
void HttpClient::SetCannedError(std::string url, std::string error) {
  if (error.empty()) error = "canned transport failure";
  impl_->book.canned[std::move(url)] = HttpCanned{0, {}, std::move(error)};
}
void HttpClient::SetCannedOnly(bool cannedOnly) { impl_->book.cannedOnly = cannedOnly; }
void HttpClient::ClearCanned() { impl_->book.canned.clear(); }
const HttpClientSettings& HttpClient::Settings() const { return impl_->settings; }
void HttpClient::SetSettings(const HttpClientSettings& settings) { impl_->settings = settings; }

}  // namespace lull
