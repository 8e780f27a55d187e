#include "platform/net/http_client.h"

#include <algorithm>
#include <cctype>

#include "platform/net/curl_library.h"
#include "platform/net/http_common.h"
#include "platform/net/http_request_book.h"

namespace lull {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { CurlLibrary::Get()->easy_cleanup(easy); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { CurlLibrary::Get()->slist_free_all(list); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { CurlLibrary::Get()->multi_cleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// libcurl (loaded on first use) wants one global initialisation before the first handle; since
// 7.84 it is thread-safe, and it is never undone because other parts of the process may hold
// handles of their own. Null when the library is missing or does not initialise.
const CurlLibrary* ReadyCurl() {
  static const CurlLibrary* const ready = [] {
    const CurlLibrary* c = CurlLibrary::Get();
    return c && c->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? c : nullptr;
  }();
  return ready;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

struct HttpClient::Impl {
  struct Request : HttpRequestBase {
    EasyHandle easy;  // null for canned and refused requests, and once the transfer is over
    HeaderList headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    bool bodyTooLarge = false;
    // The transfer was ended at the first byte of a body nobody reads; not a failure.
    bool stoppedAtBody = false;
  };

  explicit Impl(HttpClientSettings s) : settings(std::move(s)) {
    if (curl) multi.reset(curl->multi_init());
  }

  ~Impl() {
    // Handles must leave the multi handle before either is cleaned up.
    for (auto& request : book.requests) DetachTransfer(*request);
  }

  void DetachTransfer(Request& request) {
    if (request.easy && multi) curl->multi_remove_handle(multi.get(), request.easy.get());
    request.easy.reset();
    request.headers.reset();
  }

  // Settles the request without the network when it is canned or refused; true if it did.
  bool SettleWithoutNetwork(Request& request) {
    if (book.SettleWithoutNetwork(request, settings.pictureLimits)) return true;
    if (!multi) {
      const std::string why = CurlLibrary::loadError();
      request.Fail("HTTP client unavailable (" + (why.empty() ? std::string("libcurl could not be initialised") : why) +
                   ")");
      return true;
    }
    return false;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    const size_t bytes = size * count;
    // Bodies of redirects that are followed never reach this callback, so this is the final
    // reply: its status and headers are in, and that is all the caller asked for.
    if (request.discardBody) {
      request.stoppedAtBody = true;
      return 0;
    }
    if (request.response.body.size() + bytes > request.maxBodyBytes) {
      request.bodyTooLarge = true;
      return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    request.response.body.insert(request.response.body.end(), data, data + bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each response of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) {
      request.statusLine = Trim(line);
      request.response.body.clear();
    }
    return bytes;
  }

  void StartTransfer(Request& request, bool post) {
    EasyHandle easy(curl->easy_init());
    if (!easy) {
      request.Fail("could not create a transfer handle");
      return;
    }
    CURL* e = easy.get();
    const HttpClientSettings& s = settings;
    request.maxBodyBytes = s.maxBodyBytes;
    curl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(e, CURLOPT_PRIVATE, &request);
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, request.errorBuffer);
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request sent over TLS stays on TLS: a redirect to http would hand a form's fields, or the
    // picture the user will see, to anyone on the path.
    bool secure = request.url.size() >= 6 && request.url[5] == ':';
    for (size_t i = 0; secure && i < 5; ++i)
      secure = std::tolower(static_cast<unsigned char>(request.url[i])) == "https"[i];
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, s.maxRedirects);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.trustedCaPem.empty()) {
      curl_blob blob{const_cast<char*>(s.trustedCaPem.data()), s.trustedCaPem.size(), CURL_BLOB_COPY};
      curl->easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
    // A declared length over the limit fails before any byte arrives, unless no byte is read.
    if (!request.discardBody) curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
    curl->easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.c_str());
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &request);
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, &request);
    if (post) {
      curl_slist* list = curl->slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
      // An empty Expect header keeps libcurl from waiting for "100 Continue" on larger bodies.
      if (list != nullptr) list = curl->slist_append(list, "Expect:");
      request.headers.reset(list);
      curl->easy_setopt(e, CURLOPT_HTTPHEADER, request.headers.get());
      curl->easy_setopt(e, CURLOPT_POST, 1L);
      curl->easy_setopt(e, CURLOPT_POSTFIELDS, request.postBody.c_str());
      curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody.size()));
    }
    if (curl->multi_add_handle(multi.get(), e) != CURLM_OK) {
      request.Fail("could not start the transfer");
      return;
    }
    request.easy = std::move(easy);
  }

  void FinishTransfer(Request& request, CURLcode code) {
    if (code == CURLE_WRITE_ERROR && request.stoppedAtBody) code = CURLE_OK;
    long status = 0;
    curl->easy_getinfo(request.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    DetachTransfer(request);
    request.finished = true;
    HttpResponse& r = request.response;
    r.status = status;
    if (code != CURLE_OK) {
      r.ok = false;
      if (request.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
      } else if (request.errorBuffer[0] != '\0') {
        r.error = request.errorBuffer;
      } else {
        r.error = curl->easy_strerror(code);
      }
      r.body.clear();
    } else if (status >= 400) {
      r.ok = false;
      // HTTP/2 and later carry no reason phrase; give the usual one so the text reads the same.
      std::string_view line = request.statusLine;
      if (line.empty()) {
        r.error = HttpStatusText(status);
      } else if (line.ends_with(std::to_string(status))) {
        r.error = std::string(line);
        if (std::string_view reason = HttpReasonPhrase(status); !reason.empty()) {
          r.error += ' ';
          r.error += reason;
        }
      } else {
        r.error = std::string(line);
      }
    } else {
      r.ok = true;
    }
  }

  void DriveTransfers() {
    if (!multi || activeTransfers() == 0) return;
    int running = 0;
    curl->multi_perform(multi.get(), &running);
    int queued = 0;
    while (CURLMsg* message = curl->multi_info_read(multi.get(), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Request* request = nullptr;
      curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
      // The message points into the handle; read the code before FinishTransfer frees it.
      const CURLcode code = message->data.result;
      if (request != nullptr) FinishTransfer(*request, code);
    }
  }

  size_t activeTransfers() const {
    return static_cast<size_t>(
        std::count_if(book.requests.begin(), book.requests.end(), [](const auto& r) { return r->easy != nullptr; }));
  }

  void Poll() {
    DriveTransfers();
    book.Deliver(settings.pictureLimits);
  }

  HttpClientSettings settings;
  const CurlLibrary* curl = ReadyCurl();  // null: every request fails with the reason
  MultiHandle multi;
  HttpRequestBook<Request> book;
};

HttpClient::HttpClient(HttpClientSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpRequestId HttpClient::PostForm(std::string_view url, const std::vector<FormField>& fields, ResponseCallback done,
                                   HttpBody body) {
  if (!impl_) return 0;
  Impl::Request& request = impl_->book.Add(url, HttpRequestKind::Response);
  request.onResponse = std::move(done);
  request.postBody = EncodeForm(fields);
  request.discardBody = body == HttpBody::Discard;
  if (!impl_->SettleWithoutNetwork(request)) impl_->StartTransfer(request, /*post=*/true);
  return request.id;
}

HttpRequestId HttpClient::Get(std::string_view url, ResponseCallback done) {
  if (!impl_) return 0;
  Impl::Request& request = impl_->book.Add(url, HttpRequestKind::Response);
  request.onResponse = std::move(done);
  if (!impl_->SettleWithoutNetwork(request)) impl_->StartTransfer(request, /*post=*/false);
  return request.id;
}

HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  if (!impl_) return 0;
  Impl::Request& request = impl_->book.Add(url, HttpRequestKind::Picture);
  request.onPicture = std::move(done);
  if (!impl_->SettleWithoutNetwork(request)) impl_->StartTransfer(request, /*post=*/false);
  return request.id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  return impl_ && impl_->book.Cancel(id, [this](Impl::Request& r) { impl_->DetachTransfer(r); });
}

void HttpClient::Poll() {
  if (impl_) impl_->Poll();
}

size_t HttpClient::PendingCount() const { return impl_ ? impl_->book.Pending() : 0; }

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
  if (!impl_ || !impl_->multi || impl_->activeTransfers() == 0) return;
  impl_->curl->multi_poll(impl_->multi.get(), nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

void HttpClient::SetCanned(std::string url, long status, std::vector<uint8_t> body) {
  if (impl_) impl_->book.canned[std::move(url)] = HttpCanned{status, std::move(body), {}};
}

void HttpClient::SetCannedError(std::string url, std::string error) {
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
  if (impl_) impl_->settings = settings;
}

}  // namespace lull
