// HttpClient for the browser, on the Fetch API (emscripten_fetch). The page's one thread runs the
// fetch callbacks between frames; they only record the outcome, and Poll() at step 4 delivers
// outcomes of requests started before the previous Poll, so completions keep the desktop's timing
// (never inside the start call, at the earliest in the next frame). The browser verifies TLS, keeps
// its own connection limits and follows redirects itself; the client adds the total time limit
// and the body size limit. Canned outcomes behave as on the desktop.
#include "platform/net/http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <list>
#include <unordered_map>

#include "platform/net/http_common.h"
#include "platform/text/utf8_repair.h"

namespace lull {
namespace {

enum class RequestKind { Response, Picture };

}  // namespace

struct HttpClient::Impl {
  struct Request {
    HttpRequestId id = 0;
    uint64_t startedAfterPoll = 0;  // Polls completed when it started
    RequestKind kind = RequestKind::Response;
    ResponseCallback onResponse;
    PictureCallback onPicture;
    std::string url;
    std::string postBody;
    size_t maxBodyBytes = 0;
    bool discardBody = false;  // the caller needs only the outcome
    emscripten_fetch_t* fetch = nullptr;  // while the browser works on it
    bool finished = false;
    HttpResponse response;
    PictureResponse picture;
  };

  explicit Impl(HttpClientSettings s) : settings(std::move(s)) {}
  ~Impl() {
    for (auto& request : requests) Abort(*request);
  }

  static void Abort(Request& request) {
    if (request.fetch) {
      request.fetch->userData = nullptr;
      emscripten_fetch_close(request.fetch);  // aborts a fetch still running
      request.fetch = nullptr;
    }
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
    return false;
  }

  void Start(Request& request, bool post) {
    if (SettleWithoutNetwork(request)) return;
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
    if (!request.fetch) Fail(request, "could not start the transfer");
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

  void DecodePicture(Request& request) {
    PictureResponse& p = request.picture;
    if (request.response.ok)
      p.hasImage = DecodeImage(request.response.body, p.image, &p.decodeError, settings.pictureLimits);
  }

  void Poll() {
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
      // The status text is the server's own and the URL may come from outside too.
      RepairUtf8(request->response.error);
      if (request->kind == RequestKind::Picture) {
        if (request->response.ok && !request->picture.hasImage && request->picture.decodeError.empty())
          DecodePicture(*request);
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
        Abort(**it);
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
  auto& request = impl_->NewRequest(url, RequestKind::Response);
  request.onResponse = std::move(done);
  request.postBody = EncodeForm(fields);
  request.discardBody = body == HttpBody::Discard;
  impl_->Start(request, true);
  return request.id;
}

HttpRequestId HttpClient::Get(std::string_view url, ResponseCallback done) {
  auto& request = impl_->NewRequest(url, RequestKind::Response);
  request.onResponse = std::move(done);
  impl_->Start(request, false);
  return request.id;
}

HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  auto& request = impl_->NewRequest(url, RequestKind::Picture);
  request.onPicture = std::move(done);
  impl_->Start(request, false);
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
// The page cannot block; transfers advance between frames on their own.
void HttpClient::WaitForActivity(std::chrono::milliseconds) {}

void HttpClient::SetCanned(std::string url, long status, std::vector<uint8_t> body) {
  impl_->canned[std::move(url)] = HttpCanned{status, std::move(body), {}};
}
void HttpClient::SetCannedError(std::string url, std::string error) {
  if (error.empty()) error = "canned transport failure";
  impl_->canned[std::move(url)] = HttpCanned{0, {}, std::move(error)};
}
void HttpClient::SetCannedOnly(bool cannedOnly) { impl_->cannedOnly = cannedOnly; }
void HttpClient::ClearCanned() { impl_->canned.clear(); }
const HttpClientSettings& HttpClient::Settings() const { return impl_->settings; }
void HttpClient::SetSettings(const HttpClientSettings& settings) { impl_->settings = settings; }

}  // namespace lull
