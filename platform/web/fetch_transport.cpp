/*
 * Runs one HTTP request on an emscripten fetch and leaves its outcome in the request. Start links
 * the two: the fetch carries the request's address, and the request owns a FetchTransfer that
 * holds the fetch. OnDone follows the first link to write the status and the error or body, then
 * closes the fetch; Abort follows the second to close it early. Whichever comes first clears the
 * pointer, so a fetch is closed once.
 */
#include "platform/web/fetch_transport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/http_common.h"
#include "platform/net/http_request_book.h"

namespace lull {

namespace {

struct FetchTransfer final : HttpTransfer {
  emscripten_fetch_t* fetch = nullptr;  // while the browser works on it
};

// Success and failure alike: the status tells them apart (0: no reply at all).
void OnDone(emscripten_fetch_t* fetch) {
  auto* request = static_cast<HttpRequestBase*>(fetch->userData);
  if (!request) return;
  HttpResponse& r = request->response;
  r.status = fetch->status;
  request->finished = true;
  if (fetch->status == 0) {
    r.ok = false;
    r.error = "request failed (no reply from " + request->url + ")";
  } else if (!request->discardBody && fetch->numBytes > request->maxBodyBytes) {
    // A body of exactly maxBodyBytes passes: with a limit of 1000, 1001 bytes fail. This test
    // precedes the status test, so an oversized 404 reports its size.
    r.ok = false;
    r.error = "response body larger than " + std::to_string(request->maxBodyBytes) + " bytes";
  } else if (fetch->status >= 400) {
    r.ok = false;
    // HTTP/2 and later carry no reason phrase; give the usual one so the text reads the same.
    r.error = fetch->statusText[0] != '\0' ? std::to_string(fetch->status) + " " + fetch->statusText
                                           : HttpStatusText(fetch->status);
  } else {
    r.ok = true;
    // Copied here because closing the fetch frees its data.
    if (!request->discardBody) r.body.assign(fetch->data, fetch->data + fetch->numBytes);
  }
  static_cast<FetchTransfer&>(*request->transfer).fetch = nullptr;
  emscripten_fetch_close(fetch);
}

}  // namespace

void FetchTransport::Start(HttpRequestBase& request, bool post, const HttpClientSettings& settings) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(settings.totalTimeout.count());
  // The fetch keeps this bare address, so the request must stay where it is until OnDone or Abort
  // has run.
  attr.userData = &request;
  attr.onsuccess = &OnDone;
  attr.onerror = &OnDone;
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (post) {
    attr.requestHeaders = kFormHeaders;
    attr.requestData = request.postBody.data();
    attr.requestDataSize = request.postBody.size();
  }
  auto transfer = std::make_unique<FetchTransfer>();
  FetchTransfer& t = *transfer;
  request.transfer = std::move(transfer);
  t.fetch = emscripten_fetch(&attr, request.url.c_str());
  if (!t.fetch) request.Fail("could not start the transfer");
}

void FetchTransport::Abort(HttpRequestBase& request) {
  auto* t = static_cast<FetchTransfer*>(request.transfer.get());
  if (t && t->fetch) {
    // Closing a running fetch calls onerror, so OnDone runs inside the close; the null makes it
    // return without touching the request.
    t->fetch->userData = nullptr;
    emscripten_fetch_close(t->fetch);  // aborts a fetch still running
    t->fetch = nullptr;
  }
}

}  // namespace lull
