// The part of an HttpClient that does not depend on how bytes travel (libcurl on the desktop, the
// Fetch API in the browser): the requests and their ids, canned and refused outcomes settled
// without the network, cancelling, and delivery, where a request started in one frame completes
// at the earliest in the Poll of the next. The transport (http_transport.h) keeps its own state of
// a travelling request in HttpRequestBase::transfer.
//
// Public surface: HttpRequestKind, HttpRequestBase, HttpRequestBook (Add, SettleWithoutNetwork,
// Cancel, Deliver, Pending, requests, canned, cannedOnly).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/net/http_common.h"
#include "platform/net/http_transport.h"
#include "platform/text/utf8_repair.h"

namespace lull {

enum class HttpRequestKind { Response, Picture };

struct HttpRequestBase {
  HttpRequestId id = 0;
  // Polls completed when the request started; it may complete only in a Poll that begins after
  // more Polls than that have completed, i.e. in a later frame.
  uint64_t startedAfterPoll = 0;
  HttpRequestKind kind = HttpRequestKind::Response;
  HttpClient::ResponseCallback onResponse;
  HttpClient::PictureCallback onPicture;
  std::string url;
  std::string postBody;
  size_t maxBodyBytes = 0;
  bool discardBody = false;                // the caller needs only the outcome
  std::unique_ptr<HttpTransfer> transfer;  // the transport's state while the request travels

  bool finished = false;
  HttpResponse response;
  PictureResponse picture;  // filled from response for picture requests when finished

  void Fail(std::string error) {
    finished = true;
    response.ok = false;
    response.error = std::move(error);
  }
  // Decodes the body of an ok picture request once.
  void DecodePicture(const ImageDecodeLimits& limits) {
    if (kind != HttpRequestKind::Picture || !response.ok || picture.hasImage || !picture.decodeError.empty()) return;
    picture.hasImage = DecodeImage(response.body, picture.image, &picture.decodeError, limits);
  }
};

template <class Request> class HttpRequestBook {
 public:
  HttpRequestBook() { delivering_.reserve(16); }

  Request& Add(std::string_view url, HttpRequestKind kind) {
    auto request = std::make_unique<Request>();
    request->id = ++lastId_;
    request->startedAfterPoll = pollsCompleted_;
    request->kind = kind;
    request->url = std::string(url);
    requests.push_back(std::move(request));
    return *requests.back();
  }

  // Settles the request without the network when it is canned, when only canned outcomes are
  // allowed, or when its URL is refused; true if it did.
  bool SettleWithoutNetwork(Request& request, const ImageDecodeLimits& limits) {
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
      request.DecodePicture(limits);
      return true;
    }
    if (cannedOnly) {
      request.Fail("no canned response for " + request.url);
      return true;
    }
    if (std::string refusal = HttpRefusalOf(request.url); !refusal.empty()) {
      request.Fail(std::move(refusal));
      return true;
    }
    return false;
  }

  // Drops a request whose callback has not run; `detach(request)` ends a transfer still running.
  template <class Detach> bool Cancel(HttpRequestId id, Detach detach) {
    for (auto it = requests.begin(); it != requests.end(); ++it) {
      if ((*it)->id == id) {
        detach(**it);
        requests.erase(it);
        return true;
      }
    }
    for (auto& request : delivering_) {
      if (request && request->id == id) {
        request.reset();
        return true;
      }
    }
    return false;
  }

  // Runs the callbacks of the finished requests started before the previous Poll. Collected
  // first, then called: callbacks may start or cancel requests.
  void Deliver(const ImageDecodeLimits& limits) {
    const uint64_t deliverable = pollsCompleted_;
    for (auto it = requests.begin(); it != requests.end();) {
      if ((*it)->finished && (*it)->startedAfterPoll < deliverable) {
        delivering_.push_back(std::move(*it));
        it = requests.erase(it);
      } else {
        ++it;
      }
    }
    for (size_t i = 0; i < delivering_.size(); ++i) {
      std::unique_ptr<Request> request = std::move(delivering_[i]);
      if (!request) continue;  // cancelled by an earlier callback of this batch
      // The status text is the server's own and the URL may come from outside too.
      RepairUtf8(request->response.error);
      if (request->kind == HttpRequestKind::Picture) {
        request->DecodePicture(limits);
        request->picture.http = std::move(request->response);
        if (request->onPicture) request->onPicture(std::move(request->picture));
      } else if (request->onResponse) {
        request->onResponse(std::move(request->response));
      }
    }
    delivering_.clear();
    ++pollsCompleted_;
  }

  // Requests whose callbacks have not run yet.
  size_t Pending() const {
    size_t live = 0;
    for (const auto& r : delivering_) live += r ? 1 : 0;
    return requests.size() + live;
  }

  // Stable addresses: a transport may hold a pointer to each request while it travels.
  std::list<std::unique_ptr<Request>> requests;
  std::unordered_map<std::string, HttpCanned> canned;
  bool cannedOnly = false;

 private:
  std::vector<std::unique_ptr<Request>> delivering_;
  HttpRequestId lastId_ = 0;
  uint64_t pollsCompleted_ = 0;
};

}  // namespace lull
