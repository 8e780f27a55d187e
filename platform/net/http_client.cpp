/*
 * Joins the request book, which owns requests and decides when callbacks run, to a transport that
 * moves the bytes. Each start method adds a request, fills in its callback and options, and then
 * calls Impl::Start, which settles it at once or hands it to the transport. Either way the
 * callback waits for Poll. A moved-from client has no Impl, so the methods check for that and do
 * nothing or return an empty result.
 */
#include "platform/net/http_client.h"

#include <utility>

#include "platform/net/http_request_book.h"
#include "platform/net/http_transport.h"

namespace lull {

void NoHttpTransport::Start(HttpRequestBase& request, bool, const HttpClientSettings&) {
  request.Fail("HTTP client unavailable (" + Unavailable() + ")");
}

struct HttpClient::Impl {
  // A null transport is replaced by NoHttpTransport, so the rest of the class can use the pointer
  // without checking it.
  Impl(HttpClientSettings s, std::unique_ptr<HttpTransport> t)
      : settings(std::move(s)), transport(t ? std::move(t) : std::make_unique<NoHttpTransport>()) {}
  ~Impl() {
    // Runs before the members are destroyed, while the transport and the requests both still
    // exist.
    for (auto& request : book.requests) transport->Abort(*request);
  }

  void Start(HttpRequestBase& request, bool post) {
    // Comes before the availability check, so canned outcomes work without a usable transport.
    if (book.SettleWithoutNetwork(request, settings.pictureLimits)) return;
    if (std::string why = transport->Unavailable(); !why.empty()) {
      request.Fail("HTTP client unavailable (" + why + ")");
      return;
    }
    request.maxBodyBytes = settings.maxBodyBytes;
    transport->Start(request, post, settings);
  }

  HttpClientSettings settings;
  // Declared before the book, so it outlives every request it may still hold.
  std::unique_ptr<HttpTransport> transport;
  HttpRequestBook<HttpRequestBase> book;
};

HttpClient::HttpClient(HttpClientSettings settings, std::unique_ptr<HttpTransport> transport)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(transport))) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpRequestId HttpClient::PostForm(std::string_view url, const std::vector<FormField>& fields, ResponseCallback done,
                                   HttpBody body) {
  if (!impl_) return 0;
  HttpRequestBase& request = impl_->book.Add(url, HttpRequestKind::Response);
  request.onResponse = std::move(done);
  request.postBody = EncodeForm(fields);
  // Has to be set before Start, since a canned outcome is settled there and reads this flag.
  request.discardBody = body == HttpBody::Discard;
  impl_->Start(request, /*post=*/true);
  return request.id;
}

HttpRequestId HttpClient::Get(std::string_view url, ResponseCallback done) {
  if (!impl_) return 0;
  HttpRequestBase& request = impl_->book.Add(url, HttpRequestKind::Response);
  request.onResponse = std::move(done);
  impl_->Start(request, /*post=*/false);
  return request.id;
}

HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  if (!impl_) return 0;
  HttpRequestBase& request = impl_->book.Add(url, HttpRequestKind::Picture);
  request.onPicture = std::move(done);
  impl_->Start(request, /*post=*/false);
  return request.id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  // Abort also receives requests that already finished or never reached the transport, as long as
  // they are still in the book's list.
  return impl_ && impl_->book.Cancel(id, [this](HttpRequestBase& r) { impl_->transport->Abort(r); });
}

void HttpClient::Poll() {
  if (!impl_) return;
  // Advancing first lets a transfer that finishes now be delivered in this same call. A request
  // started after 3 completed Polls is skipped by the 4th, where 3 < 3 is false, and can be
  // delivered by the 5th.
  impl_->transport->Advance();
  impl_->book.Deliver(impl_->settings.pictureLimits);
}

size_t HttpClient::PendingCount() const { return impl_ ? impl_->book.Pending() : 0; }

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
  if (impl_) impl_->transport->WaitForActivity(maxWait);
}

void HttpClient::SetCanned(std::string url, long status, std::vector<uint8_t> body) {
  if (impl_) impl_->book.canned[std::move(url)] = HttpCanned{status, std::move(body), {}};
}

void HttpClient::SetCannedError(std::string url, std::string error) {
  // An empty error would make the book treat the entry as a status outcome instead of a failure.
  if (error.empty()) error = "canned transport failure";
  if (impl_) impl_->book.canned[std::move(url)] = HttpCanned{0, {}, std::move(error)};
}

void HttpClient::SetCannedOnly(bool cannedOnly) {
  if (impl_) impl_->book.cannedOnly = cannedOnly;
}

void HttpClient::ClearCanned() {
  if (impl_) impl_->book.canned.clear();
}

const HttpClientSettings& HttpClient::Settings() const {
  static const HttpClientSettings kDefaults;
  return impl_ ? impl_->settings : kDefaults;
}

void HttpClient::SetSettings(const HttpClientSettings& settings) {
  // Body limits are copied into a request at its start, but pictureLimits is read at every Poll,
  // so a new value also governs pictures not yet decoded.
  if (impl_) impl_->settings = settings;
}

}  // namespace lull
