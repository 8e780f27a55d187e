/*
 * Runs an httplib server on its own thread so tests can talk real HTTP or HTTPS to this machine.
 * The constructor picks a plain server or one with a freshly made certificate, handlers are
 * registered next, and Start() binds a port and launches the serving thread. Each request that
 * reaches a handler is copied, recorded under a mutex and then answered from the handler's reply.
 * The same mutex guards the stop flag, through which Stop() wakes handlers waiting in Hold()
 * before it joins the thread.
 */
#include "tests/testing/loopback_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lull::testing {

namespace {

// The length check comes first because std::equal reads as many characters from b as a has. The
// casts matter too: tolower is undefined for negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct X509Deleter {
  void operator()(X509* x) const { X509_free(x); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// A P-256 key and a one-day certificate for 127.0.0.1, signed by that key.
bool MakeSelfSigned(std::unique_ptr<X509, X509Deleter>& cert, std::unique_ptr<EVP_PKEY, KeyDeleter>& key) {
  key.reset(EVP_EC_gen("P-256"));
  cert.reset(X509_new());
  if (!key || !cert) return false;
  // The version field counts from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Starts a minute in the past, so the certificate is already valid at the first handshake.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  // Clients check an IP address against the subject alternative name, and CA:TRUE lets the
  // certificate act as its own trust root.
  const std::pair<int, const char*> extensions[] = {{NID_subject_alt_name, "IP:127.0.0.1"},
                                                    {NID_basic_constraints, "critical,CA:TRUE"}};
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (ext == nullptr) return false;
    // X509_add_ext stores a copy, so ext is still ours to free.
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers every field set above; the result is the
  // signature's size, or 0 on failure.
  return X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
}

std::string ToPem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  // data points into the BIO's own buffer, so the string must copy it before BIO_free.
  long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(size));
  BIO_free(bio);
  return pem;
}

}  // namespace

std::string LoopbackRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualNoCase(key, name)) return value;
  }
  return {};
}

// owned must stay declared before server: members initialise in declaration order, and the
// reference binds to *owned.
struct LoopbackServer::Impl {
  std::unique_ptr<httplib::Server> owned;
  httplib::Server& server;
  explicit Impl(std::unique_ptr<httplib::Server> s) : owned(std::move(s)), server(*owned) {}
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopRequested = false;
  std::vector<LoopbackRequest> received;
};

LoopbackServer::LoopbackServer(LoopbackTls tls) {
  if (tls == LoopbackTls::Off) {
    impl_ = std::make_unique<Impl>(std::make_unique<httplib::Server>());
    return;
  }
  tls_ = true;
  std::unique_ptr<X509, X509Deleter> cert;
  std::unique_ptr<EVP_PKEY, KeyDeleter> key;
  if (MakeSelfSigned(cert, key)) {
    certificatePem_ = ToPem(cert.get());
    // The server's SSL context takes its own references to both.
    impl_ = std::make_unique<Impl>(std::make_unique<httplib::SSLServer>(cert.get(), key.get()));
  } else {
    impl_ = std::make_unique<Impl>(std::make_unique<httplib::Server>());  // Start() will refuse
  }
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Handle(std::string method, std::string path, Handler handler) {
  Impl* impl = impl_.get();
  auto adapter = [impl, handler = std::move(handler)](const httplib::Request& in, httplib::Response& out) {
    LoopbackRequest request;
    request.method = in.method;
    request.path = in.path;
    request.body = in.body;
    for (const auto& [key, value] : in.headers) request.headers.emplace(key, value);
    {
      // The lock ends before the handler runs, since Hold() takes the same mutex. A request is
      // therefore already in Received() while its handler is still waiting.
      std::lock_guard lock(impl->mutex);
      impl->received.push_back(request);
    }
    LoopbackReply reply = handler(request);
    out.status = reply.status;
    for (const auto& [key, value] : reply.headers) out.set_header(key, value);
    out.set_content(reply.body, reply.contentType.c_str());
  };
  // httplib matches patterns as regular expressions; escape so `path` is taken literally.
  std::string pattern;
  // For example, "/a.b" becomes "/a\.b", which no longer matches "/axb".
  for (char c : path) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  if (method == "GET") {
    impl_->server.Get(pattern, adapter);
  } else if (method == "POST") {
    impl_->server.Post(pattern, adapter);
  } else if (method == "PUT") {
    impl_->server.Put(pattern, adapter);
  } else if (method == "DELETE") {
    impl_->server.Delete(pattern, adapter);
  }
}

bool LoopbackServer::Start() {
  if (impl_->thread.joinable()) return true;
  // Without a certificate the PEM is empty, and refusing here keeps a plain server from answering
  // behind an https URL.
  if (tls_ && (certificatePem_.empty() || !impl_->server.is_valid())) return false;
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    port_ = 0;
    return false;
  }
  impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
  // httplib's stop() does nothing until the serving loop has begun, so a Stop() right after
  // Start() would leave the thread running forever; wait for the loop (connections queue on the
  // bound socket meanwhile).
  for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return impl_->server.is_running();
}

void LoopbackServer::Stop() {
  {
    // Setting the flag under the mutex keeps a Hold() between its check and its wait from missing
    // the wake-up.
    std::lock_guard lock(impl_->mutex);
    impl_->stopRequested = true;
  }
  impl_->stopping.notify_all();
  // Joining waits for running handlers, hence the notification first. After the join the thread is
  // no longer joinable, so a second call skips this.
  if (impl_->thread.joinable()) {
    impl_->server.stop();
    impl_->thread.join();
  }
}

std::string LoopbackServer::Url(std::string_view path) const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + std::string(path);
}

std::vector<LoopbackRequest> LoopbackServer::Received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

bool LoopbackServer::Hold(std::chrono::milliseconds duration) {
  std::unique_lock lock(impl_->mutex);
  // wait_for releases the mutex while it sleeps, so other requests can still be recorded. It
  // yields true once stopping, hence the negation: Hold(200 ms) with a Stop() after 50 ms returns
  // false early.
  return !impl_->stopping.wait_for(lock, duration, [this] { return impl_->stopRequested; });
}

}  // namespace lull::testing
