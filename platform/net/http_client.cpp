#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <unordered_map>

#include "platform/net/http_common.h"
#include "platform/text/utf8_repair.h"

namespace lull {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// libcurl wants one global initialisation before the first handle; since 7.84 it is thread-safe,
// and it is never undone because other parts of the process may hold handles of their own.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

enum class RequestKind { Response, Picture };

}  // namespace

struct HttpClient::Impl {
  struct Request {
    HttpRequestId id = 0;
    // Polls completed when the request started; it may complete only in a Poll that begins
    // after more Polls than that have completed, i.e. in a later frame.
    uint64_t startedAfterPoll = 0;
    RequestKind kind = RequestKind::Response;
    ResponseCallback onResponse;
    PictureCallback onPicture;

    EasyHandle easy;  // null for canned and refused requests, and once the transfer is over
    HeaderList headers;
    std::string url;
    std::string postBody;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    bool bodyTooLarge = false;
    size_t maxBodyBytes = 0;
    bool discardBody = false;
    // The transfer was ended at the first byte of a body nobody reads; not a failure.
    bool stoppedAtBody = false;

    bool finished = false;
    HttpResponse response;
    PictureResponse picture;  // filled from response for picture requests when finished
  };

  explicit Impl(HttpClientSettings s) : settings(std::move(s)) {
    if (CurlReady()) multi.reset(curl_multi_init());
    delivering.reserve(16);
  }

  ~Impl() {
    // Handles must leave the multi handle before either is cleaned up.
    for (auto& request : requests) DetachTransfer(*request);
  }

  void DetachTransfer(Request& request) {
    if (request.easy && multi) curl_multi_remove_handle(multi.get(), request.easy.get());
    request.easy.reset();
    request.headers.reset();
  }

  Request& NewRequest(std::string_view url, RequestKind kind) {
    auto request = std::make_unique<Request>();
    request->id = ++lastId;
    request->startedAfterPoll = pollsCompleted;
    request->kind = kind;
    request->url = std::string(url);
    requests.push_back(std::move(request));
    return *requests.back();
  }

  static void Fail(Request& request, std::string error) {
    request.finished = true;
    request.response.ok = false;
    request.response.error = std::move(error);
  }

  // Settles the request without the network when it is canned or refused; true if it did.
  bool SettleWithoutNetwork(Request& request) {
    if (auto it = canned.find(request.url); it != canned.end()) {
      const HttpCanned& c = it->second;
      request.finished = true;
      if (!c.error.empty()) {
        request.response.error = c.error;
        return true;
      }
      request.response.status = c.status;
      if (!request.discardBody) request.response.body = c.body;
      request.response.ok = c.status < 400;
      if (!request.response.ok) request.response.error = HttpStatusText(c.status);
      if (request.kind == RequestKind::Picture) DecodePicture(request);
      return true;
    }
    if (cannedOnly) {
      Fail(request, "no canned response for " + request.url);
      return true;
    }
    if (std::string refusal = HttpRefusalOf(request.url); !refusal.empty()) {
      Fail(request, std::move(refusal));
      return true;
    }
    if (!multi) {
      Fail(request, "HTTP client unavailable (libcurl could not be initialised)");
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
    EasyHandle easy(curl_easy_init());
    if (!easy) {
      Fail(request, "could not create a transfer handle");
      return;
    }
    CURL* e = easy.get();
    const HttpClientSettings& s = settings;
    request.maxBodyBytes = s.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &request);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, request.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, s.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.trustedCaPem.empty()) {
      curl_blob blob{const_cast<char*>(s.trustedCaPem.data()), s.trustedCaPem.size(), CURL_BLOB_COPY};
      curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
    // A declared length over the limit fails before any byte arrives, unless no byte is read.
    if (!request.discardBody) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &request);
    if (post) {
      curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
      // An empty Expect header keeps libcurl from waiting for "100 Continue" on larger bodies.
      if (list != nullptr) list = curl_slist_append(list, "Expect:");
      request.headers.reset(list);
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, request.headers.get());
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.postBody.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody.size()));
    }
    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) {
      Fail(request, "could not start the transfer");
      return;
    }
    request.easy = std::move(easy);
  }

  void FinishTransfer(Request& request, CURLcode code) {
    if (code == CURLE_WRITE_ERROR && request.stoppedAtBody) code = CURLE_OK;
    long status = 0;
    curl_easy_getinfo(request.easy.get(), CURLINFO_RESPONSE_CODE, &status);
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
        r.error = curl_easy_strerror(code);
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
    if (request.kind == RequestKind::Picture) DecodePicture(request);
  }

  void DecodePicture(Request& request) {
    PictureResponse& p = request.picture;
    if (request.response.ok) {
      p.hasImage = DecodeImage(request.response.body, p.image, &p.decodeError, settings.pictureLimits);
    }
  }

  void DriveTransfers() {
    if (!multi || activeTransfers() == 0) return;
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Request* request = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
      // The message points into the handle; read the code before FinishTransfer frees it.
      const CURLcode code = message->data.result;
      if (request != nullptr) FinishTransfer(*request, code);
    }
  }

  size_t activeTransfers() const {
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                             [](const auto& r) { return r->easy != nullptr; }));
  }

  void Poll() {
    DriveTransfers();
    // Collect first, then call: callbacks may start or cancel requests.
    const uint64_t deliverable = pollsCompleted;
    for (auto it = requests.begin(); it != requests.end();) {
      if ((*it)->finished && (*it)->startedAfterPoll < deliverable) {
        delivering.push_back(std::move(*it));
        it = requests.erase(it);
      } else {
        ++it;
      }
    }
    for (size_t i = 0; i < delivering.size(); ++i) {
      std::unique_ptr<Request> request = std::move(delivering[i]);
      if (!request) continue;  // cancelled by an earlier callback of this batch
      // The status line is the server's own text and the URL may come from outside too.
      RepairUtf8(request->response.error);
      if (request->kind == RequestKind::Picture) {
        request->picture.http = std::move(request->response);
        if (request->onPicture) request->onPicture(std::move(request->picture));
      } else if (request->onResponse) {
        request->onResponse(std::move(request->response));
      }
    }
    delivering.clear();
    ++pollsCompleted;
  }

  bool Cancel(HttpRequestId id) {
    for (auto it = requests.begin(); it != requests.end(); ++it) {
      if ((*it)->id == id) {
        DetachTransfer(**it);
        requests.erase(it);
        return true;
      }
    }
    for (auto& request : delivering) {
      if (request && request->id == id) {
        request.reset();
        return true;
      }
    }
    return false;
  }

  HttpClientSettings settings;
  MultiHandle multi;
  // Stable addresses: libcurl holds a pointer to each request (CURLOPT_PRIVATE, callbacks).
  std::list<std::unique_ptr<Request>> requests;
  std::vector<std::unique_ptr<Request>> delivering;
  std::unordered_map<std::string, HttpCanned> canned;
  bool cannedOnly = false;
  HttpRequestId lastId = 0;
  uint64_t pollsCompleted = 0;
};

HttpClient::HttpClient(HttpClientSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpRequestId HttpClient::PostForm(std::string_view url, const std::vector<FormField>& fields, ResponseCallback done,
                                   HttpBody body) {
  if (!impl_) return 0;
  Impl::Request& request = impl_->NewRequest(url, RequestKind::Response);
  request.onResponse = std::move(done);
  request.postBody = EncodeForm(fields);
  request.discardBody = body == HttpBody::Discard;
  if (!impl_->SettleWithoutNetwork(request)) impl_->StartTransfer(request, /*post=*/true);
  return request.id;
}

HttpRequestId HttpClient::Get(std::string_view url, ResponseCallback done) {
  if (!impl_) return 0;
  Impl::Request& request = impl_->NewRequest(url, RequestKind::Response);
  request.onResponse = std::move(done);
  if (!impl_->SettleWithoutNetwork(request)) impl_->StartTransfer(request, /*post=*/false);
  return request.id;
}

HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  if (!impl_) return 0;
  Impl::Request& request = impl_->NewRequest(url, RequestKind::Picture);
  request.onPicture = std::move(done);
  if (!impl_->SettleWithoutNetwork(request)) impl_->StartTransfer(request, /*post=*/false);
  return request.id;
}

bool HttpClient::Cancel(HttpRequestId id) { return impl_ && impl_->Cancel(id); }

void HttpClient::Poll() {
  if (impl_) impl_->Poll();
}

size_t HttpClient::PendingCount() const {
  if (!impl_) return 0;
  size_t live = 0;
  for (const auto& r : impl_->delivering) live += r ? 1 : 0;
  return impl_->requests.size() + live;
}

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
  if (!impl_ || !impl_->multi || impl_->activeTransfers() == 0) return;
  curl_multi_poll(impl_->multi.get(), nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

void HttpClient::SetCanned(std::string url, long status, std::vector<uint8_t> body) {
  if (impl_) impl_->canned[std::move(url)] = HttpCanned{status, std::move(body), {}};
}

void HttpClient::SetCannedError(std::string url, std::string error) {
  if (error.empty()) error = "canned transport failure";
  if (impl_) impl_->canned[std::move(url)] = HttpCanned{0, {}, std::move(error)};
}

void HttpClient::SetCannedOnly(bool cannedOnly) {
  if (impl_) impl_->cannedOnly = cannedOnly;
}

void HttpClient::ClearCanned() {
  if (impl_) impl_->canned.clear();
}

const HttpClientSettings& HttpClient::Settings() const {
  static const HttpClientSettings kDefaults;
  return impl_ ? impl_->settings : kDefaults;
}

void HttpClient::SetSettings(const HttpClientSettings& settings) {
  if (impl_) impl_->settings = settings;
}

}  // namespace lull
