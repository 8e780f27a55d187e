#include "platform/desktop/curl_transport.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/desktop/curl_library.h"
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

// libcurl's state of one request while it travels.
struct CurlTransfer final : HttpTransfer {
  HttpRequestBase* request = nullptr;
  EasyHandle easy;
  HeaderList headers;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string statusLine;
  bool bodyTooLarge = false;
  // The transfer was ended at the first byte of a body nobody reads; not a failure.
  bool stoppedAtBody = false;
};

struct CurlTransport::Multi {
  const CurlLibrary* curl = ReadyCurl();  // null: every request fails with the reason
  MultiHandle multi;
  std::vector<CurlTransfer*> active;  // transfers inside the multi handle

  Multi() {
    if (curl) multi.reset(curl->multi_init());
  }

  void Detach(CurlTransfer& t) {
    if (t.easy && multi) curl->multi_remove_handle(multi.get(), t.easy.get());
    t.easy.reset();
    t.headers.reset();
    active.erase(std::remove(active.begin(), active.end(), &t), active.end());
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    HttpRequestBase& request = *transfer.request;
    const size_t bytes = size * count;
    // Bodies of redirects that are followed never reach this callback, so this is the final
    // reply: its status and headers are in, and that is all the caller asked for.
    if (request.discardBody) {
      transfer.stoppedAtBody = true;
      return 0;
    }
    if (request.response.body.size() + bytes > request.maxBodyBytes) {
      transfer.bodyTooLarge = true;
      return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    request.response.body.insert(request.response.body.end(), data, data + bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each response of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) {
      transfer.statusLine = Trim(line);
      transfer.request->response.body.clear();
    }
    return bytes;
  }

  void StartTransfer(HttpRequestBase& request, bool post, const HttpClientSettings& s) {
    EasyHandle easy(curl->easy_init());
    if (!easy) {
      request.Fail("could not create a transfer handle");
      return;
    }
    auto owned = std::make_unique<CurlTransfer>();
    CurlTransfer& t = *owned;
    t.request = &request;
    CURL* e = easy.get();
    curl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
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
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Multi::OnBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Multi::OnHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (post) {
      curl_slist* list = curl->slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
      // An empty Expect header keeps libcurl from waiting for "100 Continue" on larger bodies.
      if (list != nullptr) list = curl->slist_append(list, "Expect:");
      t.headers.reset(list);
      curl->easy_setopt(e, CURLOPT_HTTPHEADER, t.headers.get());
      curl->easy_setopt(e, CURLOPT_POST, 1L);
      curl->easy_setopt(e, CURLOPT_POSTFIELDS, request.postBody.c_str());
      curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody.size()));
    }
    if (curl->multi_add_handle(multi.get(), e) != CURLM_OK) {
      request.Fail("could not start the transfer");
      return;
    }
    t.easy = std::move(easy);
    active.push_back(&t);
    request.transfer = std::move(owned);
  }

  void FinishTransfer(CurlTransfer& t, CURLcode code) {
    HttpRequestBase& request = *t.request;
    if (code == CURLE_WRITE_ERROR && t.stoppedAtBody) code = CURLE_OK;
    long status = 0;
    curl->easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    Detach(t);
    request.finished = true;
    HttpResponse& r = request.response;
    r.status = status;
    if (code != CURLE_OK) {
      r.ok = false;
      if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
      } else if (t.errorBuffer[0] != '\0') {
        r.error = t.errorBuffer;
      } else {
        r.error = curl->easy_strerror(code);
      }
      r.body.clear();
    } else if (status >= 400) {
      r.ok = false;
      // HTTP/2 and later carry no reason phrase; give the usual one so the text reads the same.
      std::string_view line = t.statusLine;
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
};

CurlTransport::CurlTransport() : multi_(std::make_unique<Multi>()) {}

CurlTransport::~CurlTransport() {
  // Handles must leave the multi handle before either is cleaned up.
  while (!multi_->active.empty()) multi_->Detach(*multi_->active.back());
}

std::string CurlTransport::Unavailable() const {
  if (multi_->multi) return {};
  const std::string why = CurlLibrary::loadError();
  return why.empty() ? std::string("libcurl could not be initialised") : why;
}

void CurlTransport::Start(HttpRequestBase& request, bool post, const HttpClientSettings& settings) {
  multi_->StartTransfer(request, post, settings);
}

void CurlTransport::Abort(HttpRequestBase& request) {
  if (auto* t = dynamic_cast<CurlTransfer*>(request.transfer.get())) multi_->Detach(*t);
}

void CurlTransport::Advance() {
  Multi& m = *multi_;
  if (!m.multi || m.active.empty()) return;
  int running = 0;
  m.curl->multi_perform(m.multi.get(), &running);
  int queued = 0;
  while (CURLMsg* message = m.curl->multi_info_read(m.multi.get(), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* transfer = nullptr;
    m.curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The message points into the handle; read the code before FinishTransfer frees it.
    const CURLcode code = message->data.result;
    if (transfer != nullptr) m.FinishTransfer(*transfer, code);
  }
}

void CurlTransport::WaitForActivity(std::chrono::milliseconds maxWait) {
  if (!multi_->multi || multi_->active.empty()) return;
  multi_->curl->multi_poll(multi_->multi.get(), nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

}  // namespace lull
