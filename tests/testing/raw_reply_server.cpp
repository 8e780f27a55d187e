/*
 * Serves one fixed reply over loopback TCP, one connection at a time, on a background thread.
 * Start() opens the listener and launches Serve(), which passes each accepted client to Answer().
 * The threads share stopping_ and answered_, both atomic; listener_ and port_ are set before the
 * thread exists.
 */
#include "tests/testing/raw_reply_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace lull::testing {

namespace {

size_t ContentLength(std::string_view headers) {
  std::string lower(headers);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The leading line break ties the match to the start of a header line; the whole pattern is 17
  // characters. No such header means no body.
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

bool RawReplyServer::Start() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    listener_ = -1;
    return false;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void RawReplyServer::Stop() {
  stopping_ = true;
  // Join before closing: Serve() polls listener_ until it sees stopping_, at most about 20 ms
  // later when idle.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

std::string RawReplyServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void RawReplyServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void RawReplyServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  size_t needed = std::string::npos;  // bytes of the whole request, once its headers are in
  while (!stopping_ && (needed == std::string::npos || request.size() < needed)) {
    pollfd readable{connection, POLLIN, 0};
    if (::poll(&readable, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
    if (needed == std::string::npos) {
      const size_t end = request.find("\r\n\r\n");
      // The search text keeps the last header's line break. With end at 60 and a 5-byte body, 60 +
      // 4 + 5 gives 69 bytes.
      if (end != std::string::npos) needed = end + 4 + ContentLength(std::string_view(request).substr(0, end + 2));
    }
  }
  size_t sent = 0;
  while (sent < reply_.size()) {
    // send() may take only part of the reply, so the loop resumes at sent. MSG_NOSIGNAL makes a
    // client's hang-up an error return, not a SIGPIPE.
    const ssize_t n = ::send(connection, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
  ++answered_;
}

}  // namespace lull::testing
