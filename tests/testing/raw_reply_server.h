// A loopback TCP server that answers every HTTP request with the same bytes, verbatim: for replies
// a well-behaved server library will not write (a status line that is not UTF-8, a broken header).
// It reads each request (headers and a Content-Length body) before it answers, then closes.
//
// Public surface: RawReplyServer (Start, Stop, Port, Url, RequestsAnswered).
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace lull::testing {

class RawReplyServer {
 public:
  explicit RawReplyServer(std::string reply) : reply_(std::move(reply)) {}
  ~RawReplyServer() { Stop(); }
  RawReplyServer(const RawReplyServer&) = delete;
  RawReplyServer& operator=(const RawReplyServer&) = delete;

  // Binds 127.0.0.1 on a port the system picks; false if it could not.
  bool Start();
  void Stop();
  int Port() const { return port_; }
  std::string Url(std::string_view path) const;
  int RequestsAnswered() const { return answered_.load(); }

 private:
  void Serve();
  void Answer(int connection);

  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace lull::testing
