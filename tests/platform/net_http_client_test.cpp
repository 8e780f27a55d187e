/*
 * Exercises the HTTP client end to end against servers on the loopback interface, with libcurl as
 * the transport wherever a real exchange is needed. A test starts a request, then calls Poll
 * repeatedly, as a program would once per frame, until the callback has stored its result. Timing
 * is part of what is checked: the Poll that starts a request must not deliver its outcome, so even
 * canned and refused requests need a second one. Other tests cover form encoding, redirects, TLS,
 * size and time limits, repair of server text, cancellation and picture decoding. Servers must be
 * started before their Url is used, and each test builds its own client.
 */
#include "platform/net/http_client.h"

#include "platform/services/crash_reporter.h"
#include "platform/services/log.h"
#include "platform/text/utf8_repair.h"
#include "platform/desktop/curl_transport.h"
#include "tests/testing/loopback_server.h"
#include "tests/testing/raw_reply_server.h"
#include "tests/testing/scratch_dir.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lull {
namespace {

using lull::testing::LoopbackReply;
using lull::testing::LoopbackRequest;
using lull::testing::LoopbackServer;
using lull::testing::RawReplyServer;
using lull::testing::ScratchDir;

// Frames are simulated by Poll calls; between them the driver waits for socket activity so the
// loop does not spin. The cap only guards against a hang: a healthy run needs a few dozen polls.
template <typename Done> bool PollUntil(HttpClient& client, Done done, int maxPolls = 5000) {
  // The condition is tested before waiting, so a request that has already settled costs no extra
  // Poll. With a wait of up to 10 ms in each round, 5000 rounds come to roughly 50 s at worst.
  for (int i = 0; i < maxPolls; ++i) {
    if (done()) return true;
    client.WaitForActivity(std::chrono::milliseconds(10));
    client.Poll();
  }
  // Looks once more because the last Poll of the loop may have been the one that delivered.
  return done();
}

// Turns the asynchronous Get into a blocking call by polling until the callback fills the local
// result. If the polls run out, the expectation fails with the URL and an empty response is
// returned, so the caller's own checks still run without touching an empty optional.
HttpResponse Fetch(HttpClient& client, const std::string& url) {
  std::optional<HttpResponse> result;
  client.Get(url, [&](HttpResponse r) { result = std::move(r); });
  EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); })) << url;
  return result.value_or(HttpResponse{});
}

// The blocking counterpart for form posts. The body argument says whether the caller wants the
// reply's body; with Discard the tests expect an empty one even on success.
HttpResponse Post(HttpClient& client, const std::string& url, const std::vector<FormField>& fields,
                  HttpBody body = HttpBody::Keep) {
  std::optional<HttpResponse> result;
  client.PostForm(
      url, fields, [&](HttpResponse r) { result = std::move(r); }, body);
  EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); })) << url;
  return result.value_or(HttpResponse{});
}

// Lets a body held as bytes be compared with a string literal.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Builds a PNG in memory from tightly packed RGBA rows: 4 channels and a stride of width * 4
// bytes, so rgba must hold width * height * 4 values.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // Appends instead of assigning, so the result is complete whether the encoder hands its
        // output over in one call or in several.
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

// 3 x 2 pixels: red, green, blue on top; white, transparent black, half-transparent grey below.
const std::vector<uint8_t> kPixels = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                      255, 255, 255, 255, 0, 0,   0, 0,   128, 128, 128, 128};

// Gives each test a freshly started server with a fixed set of routes. Because the server is new
// every time, a test can compare the full list of received requests with what it sent itself.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Handle("GET", "/ok", [](const LoopbackRequest&) { return LoopbackReply{200, "fine"}; });
    server_.Handle("POST", "/form", [](const LoopbackRequest&) { return LoopbackReply{200, "thanks"}; });
    // Returns a handler that answers 302 to another route of this server. The target address is
    // built when a request arrives, since the server has not been started at the time of
    // registration. The path is copied into the handler because this call's parameter is gone by
    // then.
    auto redirectTo = [this](std::string path) {
      return [this, path](const LoopbackRequest&) {
        return LoopbackReply{302, "", "text/plain", {{"Location", server_.Url(path)}}};
      };
    };
    server_.Handle("GET", "/redirect", redirectTo("/ok"));
    server_.Handle("POST", "/redirect", redirectTo("/ok"));
    // Redirects to itself, so the client ends it only by giving up on the number of redirects.
    server_.Handle("GET", "/loop", redirectTo("/loop"));
    // Tries to lead the client from http to a local file; following it would put that file's text
    // in the body.
    server_.Handle("GET", "/to-file", [](const LoopbackRequest&) {
      return LoopbackReply{302, "", "text/plain", {{"Location", "file:///etc/passwd"}}};
    });
    server_.Handle("GET", "/missing", [](const LoopbackRequest&) { return LoopbackReply{404, "nope"}; });
    server_.Handle("POST", "/broken", [](const LoopbackRequest&) { return LoopbackReply{500, "oops"}; });
    // The hold far exceeds the 1 s total timeout set by the timeout test, and keeps the transfer
    // open while the cancellation test acts on it.
    server_.Handle("GET", "/slow", [this](const LoopbackRequest&) {
      server_.Hold(std::chrono::seconds(20));
      return LoopbackReply{200, "late"};
    });
    // 100000 bytes against the 1000-byte limit that the size tests set, so the limit is passed by
    // a wide margin.
    server_.Handle("GET", "/big", [](const LoopbackRequest&) { return LoopbackReply{200, std::string(100000, 'x')}; });
    server_.Handle("POST", "/big", [](const LoopbackRequest&) { return LoopbackReply{200, std::string(100000, 'x')}; });
    // Combines an error status with an oversized body, to show which of the two decides the
    // outcome.
    server_.Handle("POST", "/big-refusal", [](const LoopbackRequest&) {
      return LoopbackReply{503, std::string(100000, 'x')};
    });
    server_.Handle("GET", "/picture.png", [](const LoopbackRequest&) {
      std::vector<uint8_t> png = EncodePng(3, 2, kPixels);
      return LoopbackReply{200, std::string(png.begin(), png.end()), "image/png"};
    });
    // A successful reply whose body is no image, which separates the HTTP outcome from the
    // decoding outcome.
    server_.Handle("GET", "/not-a-picture", [](const LoopbackRequest&) { return LoopbackReply{200, "<html>"}; });
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    ASSERT_TRUE(server_.Start());
  }

  // Outlives the clients, which are locals of the test bodies and are destroyed before the
  // fixture.
  LoopbackServer server_;
};

// Checks the exact bytes of the body as the server saw them, and that the content type matches the
// encoding.
TEST_F(HttpClientTest, PostFormSendsOneUrlEncodedBody) {
  struct Case {
    std::vector<FormField> fields;
    std::string body;
  };
  // Expected bodies follow form encoding rather than plain URL encoding: a space becomes '+', so a
  // literal '+' must become %2B. Separators inside a value are escaped, turning "1&b=2" into
  // 1%26b%3D2, which keeps it one field. Non-ASCII text is escaped byte by byte in UTF-8, and '~'
  // is escaped while '*', '-', '.' and '_' pass unchanged.
  const Case cases[] = {
      {{{"emailField", "a@b.co"}}, "emailField=a%40b.co"},
      {{{"entry.1321008068", "first last+tag@example.com"}}, "entry.1321008068=first+last%2Btag%40example.com"},
      {{{"email", "m\xC3\xBCller@b\xC3\xBC\x72o.de"}}, "email=m%C3%BCller%40b%C3%BCro.de"},
      {{{"a", "1&b=2"}, {"c d", "~*-._"}}, "a=1%26b%3D2&c+d=%7E*-._"},
      {{{"empty", ""}}, "empty="},
  };
  HttpClient client({}, std::make_unique<CurlTransport>());
  // One client serves all the cases, and each post is finished before the next begins, so the
  // server's list is in the order of the table.
  for (const Case& c : cases) {
    HttpResponse r = Post(client, server_.Url("/form"), c.fields);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(Text(r.body), "thanks");
  }
  std::vector<LoopbackRequest> received = server_.Received();
  // Fatal on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(received.size(), std::size(cases));
  for (size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].method, "POST");
    EXPECT_EQ(received[i].body, cases[i].body);
    EXPECT_EQ(received[i].Header("Content-Type"), "application/x-www-form-urlencoded");
  }
}

TEST_F(HttpClientTest, OutcomesOfStatusesAndRedirects) {
  struct Case {
    const char* path;
    bool post;
    bool ok;
    long status;
    std::string body;   // checked when ok
    std::string error;  // exact text when it starts with "HTTP/", otherwise a fragment
  };
  // A status of 400 or above counts as a failure and its status line becomes the error text. Where
  // a redirect is refused or the chain grows too long, the status stays at 302, that of the last
  // reply received, and the error names the cause.
  const Case cases[] = {
      {"/ok", false, true, 200, "fine", ""},
      {"/redirect", false, true, 200, "fine", ""},
      {"/redirect", true, true, 200, "fine", ""},  // POST, 302, then GET of the target
      {"/missing", false, false, 404, "", "HTTP/1.1 404 Not Found"},
      {"/broken", true, false, 500, "", "HTTP/1.1 500 Internal Server Error"},
      {"/nowhere", false, false, 404, "", "HTTP/1.1 404 Not Found"},
      {"/loop", false, false, 302, "", "redirects"},
      {"/to-file", false, false, 302, "", "file"},  // only http and https may be followed
  };
  HttpClient client({}, std::make_unique<CurlTransport>());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.post ? "POST " : "GET ") + c.path);
    HttpResponse r = c.post ? Post(client, server_.Url(c.path), {{"k", "v"}}) : Fetch(client, server_.Url(c.path));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    if (c.ok) {
      EXPECT_EQ(Text(r.body), c.body);
      EXPECT_EQ(r.error, "");
    } else if (c.error.starts_with("HTTP/")) {
      EXPECT_EQ(r.error, c.error);
    } else {
      // These messages come from the transport and their wording may vary, so a single telling
      // word is looked for.
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      // Entries of the passwd file have the form "root:...", so finding none shows that the
      // redirect did not read the file.
      EXPECT_EQ(Text(r.body).find("root:"), std::string::npos);
    }
  }
}

TEST_F(HttpClientTest, TransportFailuresCarryLibcurlText) {
  LoopbackServer closed;
  ASSERT_TRUE(closed.Start());
  // Taken while the server is running, so the address holds a real port, which is then closed to
  // provoke a refused connection.
  const std::string refusedUrl = closed.Url("/ok");
  closed.Stop();  // nothing listens on that port any more

  HttpClient client({}, std::make_unique<CurlTransport>());
  HttpResponse refused = Fetch(client, refusedUrl);
  EXPECT_FALSE(refused.ok);
  // Status 0 stands for an exchange that produced no reply at all.
  EXPECT_EQ(refused.status, 0);
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;

  HttpClientSettings impatient;
  impatient.totalTimeout = std::chrono::seconds(1);
  // New settings take effect on a client that has already made requests; no new client is needed.
  client.SetSettings(impatient);
  HttpResponse slow = Fetch(client, server_.Url("/slow"));
  EXPECT_FALSE(slow.ok);
  EXPECT_EQ(slow.status, 0);
  EXPECT_NE(slow.error.find("timed out"), std::string::npos) << slow.error;

  HttpClientSettings small;
  small.maxBodyBytes = 1000;
  client.SetSettings(small);
  HttpResponse big = Fetch(client, server_.Url("/big"));
  EXPECT_FALSE(big.ok);
  // Compared in full because the text is expected to name the configured limit of 1000 bytes.
  EXPECT_EQ(big.error, "response body larger than 1000 bytes");
  // What arrived before the limit was hit is dropped, so a caller does not mistake a partial body
  // for a whole one.
  EXPECT_TRUE(big.body.empty());
}

// With Discard the status alone settles the request, so neither the size limit nor the body's
// length matters. The /big route appears twice to show the contrast: the same 100000 bytes succeed
// when discarded and fail when kept, both with status 200.
TEST_F(HttpClientTest, ABodyNobodyReadsNeverDecidesTheOutcome) {
  struct Case {
    const char* path;
    HttpBody body;
    bool ok;
    long status;
    std::string error;
  };
  const Case cases[] = {
      {"/big", HttpBody::Discard, true, 200, ""},  // 100 kB, the limit is 1 kB
      {"/form", HttpBody::Discard, true, 200, ""},
      {"/redirect", HttpBody::Discard, true, 200, ""},
      {"/big-refusal", HttpBody::Discard, false, 503, "HTTP/1.1 503 Service Unavailable"},
      {"/broken", HttpBody::Discard, false, 500, "HTTP/1.1 500 Internal Server Error"},
      {"/big", HttpBody::Keep, false, 200, "response body larger than 1000 bytes"},
  };
  HttpClientSettings small;
  small.maxBodyBytes = 1000;
  HttpClient client(small, std::make_unique<CurlTransport>());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.body == HttpBody::Discard ? " (discarded)" : " (kept)"));
    HttpResponse r = Post(client, server_.Url(c.path), {{"email", "a@b.co"}}, c.body);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error, c.error);
    // Holds for the kept case too, since that one fails on the size limit.
    EXPECT_TRUE(r.body.empty());
  }
  // Six posts, plus the GET that follows the 302 from /redirect, make seven requests.
  EXPECT_EQ(server_.Received().size(), std::size(cases) + 1);  // the redirect's second leg
}

// Replies no server library writes on purpose, sent byte for byte.
TEST(HttpClientRawReplyTest, ServerTextThatIsNotUtf8ReachesEveryWriterRepaired) {
  struct Case {
    const char* name;
    std::string reply;
    bool ok;
    std::string error;
  };
  // Repair works per broken sequence: \xff and \xfe can each start nothing and give one
  // replacement character apiece, while the cut-off pair \xe2\x82 gives a single one. Valid
  // sequences must come through unchanged.
  const Case cases[] = {
      {"status line with bytes that are not UTF-8",
       "HTTP/1.1 500 Bad \xff\xfe Reason\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false,
       "HTTP/1.1 500 Bad \uFFFD\uFFFD Reason"},
      {"truncated sequence at the end", "HTTP/1.1 404 Gone \xe2\x82\r\nContent-Length: 0\r\n\r\n", false,
       "HTTP/1.1 404 Gone \uFFFD"},
      {"valid UTF-8 passes unchanged", "HTTP/1.1 418 Caf\xc3\xa9\r\nContent-Length: 0\r\n\r\n", false,
       "HTTP/1.1 418 Caf\u00E9"},
  };
  const ScratchDir dir("raw-reply");
  const std::string file = dir.file("crashes.jsonl").string();
  Log log;
  log.echoToStderr = false;
  CrashReporter reporter(log);
  reporter.SetFile(file);
  HttpClient client({}, std::make_unique<CurlTransport>());
  // Holds the texts in the order they were reported, to be matched line by line with the crash
  // file afterwards.
  std::vector<std::string> reported;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sends the same bytes whatever is asked for, so the form and picture addresses below all meet
    // the same broken status line.
    RawReplyServer server(c.reply);
    ASSERT_TRUE(server.Start());
    for (HttpBody body : {HttpBody::Keep, HttpBody::Discard}) {
      HttpResponse r = Post(client, server.Url("/form"), {{"email", "a@b.co"}}, body);
      EXPECT_EQ(r.ok, c.ok);
      EXPECT_EQ(r.error, c.error);
      EXPECT_TRUE(IsValidUtf8(r.error));
      // What the sign-up form does with a failure: the text goes to the crash reporter and its file.
      EXPECT_NO_THROW(reporter.NotifyError(r.error));
      reported.push_back(r.error);
    }
    // The error text must be repaired on the plain GET and picture paths as well, not just for
    // posts. These two results are not reported, so they add nothing to the crash file.
    std::optional<HttpResponse> fetched;
    client.Get(server.Url("/picture.png"), [&](HttpResponse r) { fetched = std::move(r); });
    ASSERT_TRUE(PollUntil(client, [&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->error, c.error);
    std::optional<PictureResponse> picture;
    client.GetPicture(server.Url("/picture.png"), [&](PictureResponse r) { picture = std::move(r); });
    ASSERT_TRUE(PollUntil(client, [&] { return picture.has_value(); }));
    EXPECT_EQ(picture->http.error, c.error);
  }
  // The reporter is still alive here, so its lines must have reached the file by the time
  // NotifyError returned, not when it is destroyed.
  std::ifstream in(file);
  std::string line;
  size_t lines = 0;
  while (std::getline(in, line)) {
    // Stops before indexing past the end should the file hold more lines than were reported.
    ASSERT_LT(lines, reported.size());
    nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j.at("message"), reported[lines]);
    ++lines;
  }
  // Catches missing lines: three replies, each posted with Keep and Discard, make six.
  EXPECT_EQ(lines, reported.size());
}

TEST(HttpClientRawReplyTest, AReplyCutShortAfterItsStatusIsAnOutcomeOnlyWhenTheBodyIsNotRead) {
  // Headers promise a megabyte; the server sends a few bytes of it and hangs up.
  RawReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nThanks, we got");
  ASSERT_TRUE(server.Start());
  HttpClient client({}, std::make_unique<CurlTransport>());
  // Once the status has arrived, a caller that ignores the body has all it needs, so the early
  // hang-up still counts as success.
  HttpResponse discarded = Post(client, server.Url("/form"), {{"email", "a@b.co"}}, HttpBody::Discard);
  EXPECT_TRUE(discarded.ok) << discarded.error;
  EXPECT_EQ(discarded.status, 200);
  HttpResponse kept = Post(client, server.Url("/form"), {{"email", "a@b.co"}}, HttpBody::Keep);
  // The same reply fails when the body is wanted, and the few bytes that did arrive are withheld.
  EXPECT_FALSE(kept.ok);
  EXPECT_FALSE(kept.error.empty());
  EXPECT_TRUE(kept.body.empty());
  // One answer per post: a broken transfer is not quietly repeated, which for a form could mean
  // submitting it twice.
  EXPECT_EQ(server.RequestsAnswered(), 2);
}

// Goes through three steps with one self-signed server: an unknown certificate is refused, the
// same certificate is accepted once it is configured as trusted, and trust in the certificate
// still does not excuse a wrong host name.
TEST(HttpClientTlsTest, PeersAreVerified) {
  LoopbackServer secure(lull::testing::LoopbackTls::SelfSigned);
  secure.Handle("GET", "/secret", [](const LoopbackRequest&) { return LoopbackReply{200, "secure"}; });
  ASSERT_TRUE(secure.Start());

  HttpClient client({}, std::make_unique<CurlTransport>());
  HttpResponse untrusted = Fetch(client, secure.Url("/secret"));
  EXPECT_FALSE(untrusted.ok);
  EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
  EXPECT_TRUE(untrusted.body.empty());

  HttpClientSettings trusting;
  // The certificate is self-signed, so it acts as its own authority and can be given directly as
  // the trusted one.
  trusting.trustedCaPem = secure.CertificatePem();
  client.SetSettings(trusting);
  HttpResponse trusted = Fetch(client, secure.Url("/secret"));
  EXPECT_TRUE(trusted.ok) << trusted.error;
  EXPECT_EQ(Text(trusted.body), "secure");

  // Same trusted certificate, but it names 127.0.0.1, not localhost.
  HttpResponse wrongName = Fetch(client, "https://localhost:" + std::to_string(secure.Port()) + "/secret");
  EXPECT_FALSE(wrongName.ok);
  EXPECT_NE(wrongName.error.find("name"), std::string::npos) << wrongName.error;
  EXPECT_TRUE(wrongName.body.empty());
}

// A request made over TLS is never led off it: a redirect to plain http is refused before anything
// reaches the plain server, while one to another https address is followed.
TEST(HttpClientTlsTest, RedirectsFromHttpsNeverGoToHttp) {
  LoopbackServer plain;
  plain.Handle("GET", "/landing", [](const LoopbackRequest&) { return LoopbackReply{200, "in the clear"}; });
  ASSERT_TRUE(plain.Start());
  LoopbackServer secure(lull::testing::LoopbackTls::SelfSigned);
  // Copied by value into the handlers, which therefore need nothing from the plain server when
  // they run.
  const std::string toPlain = plain.Url("/landing");
  secure.Handle("GET", "/to-http", [toPlain](const LoopbackRequest&) {
    return LoopbackReply{302, "", "text/plain", {{"Location", toPlain}}};
  });
  secure.Handle("POST", "/to-http", [toPlain](const LoopbackRequest&) {
    return LoopbackReply{302, "", "text/plain", {{"Location", toPlain}}};
  });
  // The relative Location is resolved against the address that was asked for, so this redirect
  // stays on https and on the same server.
  secure.Handle("GET", "/to-https", [](const LoopbackRequest&) {
    return LoopbackReply{302, "", "text/plain", {{"Location", "/landing"}}};
  });
  secure.Handle("GET", "/landing", [](const LoopbackRequest&) { return LoopbackReply{200, "secure"}; });
  ASSERT_TRUE(secure.Start());
  HttpClientSettings trusting;
  trusting.trustedCaPem = secure.CertificatePem();
  HttpClient client(trusting, std::make_unique<CurlTransport>());

  HttpResponse followed = Fetch(client, secure.Url("/to-https"));
  EXPECT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(Text(followed.body), "secure");
  // Both methods are tried because a 302 turns a POST into a GET, and the refusal must hold on
  // that route too.
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "POST" : "GET");
    HttpResponse r =
        post ? Post(client, secure.Url("/to-http"), {{"email", "a@b.co"}}) : Fetch(client, secure.Url("/to-http"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty());
  }
  // Checked on the server's side: an error at the client alone would not show that no request had
  // gone out.
  EXPECT_TRUE(plain.Received().empty()) << "the plain server was reached";

  // From plain http, https is an upgrade and is followed.
  LoopbackServer upgrading;
  // The client already trusts the secure server's certificate, so the only thing that changes in
  // this step is the scheme.
  const std::string toSecure = secure.Url("/landing");
  upgrading.Handle("GET", "/up", [toSecure](const LoopbackRequest&) {
    return LoopbackReply{302, "", "text/plain", {{"Location", toSecure}}};
  });
  ASSERT_TRUE(upgrading.Start());
  HttpResponse upgraded = Fetch(client, upgrading.Url("/up"));
  EXPECT_TRUE(upgraded.ok) << upgraded.error;
  EXPECT_EQ(Text(upgraded.body), "secure");
}

// Callbacks may touch the program's state without locks only if they run on the thread that calls
// Poll, and code after Get may rely on its callback not having run yet. Both promises are checked
// here.
TEST_F(HttpClientTest, CompletionRunsOnlyInsideALaterPoll) {
  HttpClient client({}, std::make_unique<CurlTransport>());
  bool done = false;
  std::thread::id callbackThread;
  client.Get(server_.Url("/ok"), [&](HttpResponse) {
    done = true;
    callbackThread = std::this_thread::get_id();
  });
  EXPECT_FALSE(done) << "completed synchronously";
  // Plenty of time for the exchange to finish; without a Poll nothing may be delivered.
  client.Poll();
  // Waiting for activity may let the transfer progress but must not run callbacks; the sleep after
  // it leaves ample time for a reply on loopback.
  client.WaitForActivity(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done) << "completed in the Poll of the frame that started it, or off the main thread";
  ASSERT_TRUE(PollUntil(client, [&] { return done; }));
  // The callback ran on the thread that called Poll, not on one belonging to the transport.
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  // A delivered request no longer counts as pending.
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(HttpClientOfflineTest, RefusedUrlsFailThroughTheCallbackOfTheNextFrame) {
  struct Case {
    std::string url;
    std::string error;  // a fragment of the error text
  };
  const Case cases[] = {
      {"", "empty URL"},
      {"ftp://example.com/file", "only http and https are allowed): ftp://example.com/file"},
      {"file:///etc/passwd", "only http and https are allowed"},
      {"javascript:alert(1)", "only http and https are allowed"},
      {"example.com/no-scheme", "only http and https are allowed"},
      {"http://", ""},  // passes the scheme check; libcurl rejects it
  };
  HttpClient client({}, std::make_unique<CurlTransport>());
  // Sized before the requests start and not resized afterwards, since the callbacks write into its
  // elements by index. The index is captured by value because the loop variable moves on.
  std::vector<std::optional<HttpResponse>> results(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    client.PostForm(cases[i].url, {{"k", "v"}}, [&results, i](HttpResponse r) { results[i] = std::move(r); });
  }
  client.Poll();  // the frame that started them
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(results[i].has_value()) << cases[i].url;
  // Polls for as long as needed rather than once, because the last address gets past the scheme
  // check and is left to libcurl to fail.
  ASSERT_TRUE(PollUntil(client, [&] {
    for (const auto& r : results) {
      if (!r) return false;
    }
    return true;
  }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_FALSE(results[i]->ok);
    EXPECT_EQ(results[i]->status, 0);
    EXPECT_FALSE(results[i]->error.empty());
    EXPECT_NE(results[i]->error.find(cases[i].error), std::string::npos) << results[i]->error;
  }
}

// A program whose backend hands in no transport (the simulator) still settles canned and refused
// requests as any other; what would reach the network fails, saying why, in the next frame.
TEST(HttpClientOfflineTest, WithoutATransportOnlyCannedAndRefusedRequestsSettle) {
  HttpClient client;
  // A canned answer can carry any status and body; 201 here also shows that success is not limited
  // to 200.
  client.SetCanned("https://forms.example.org/ok", 201, {'h', 'i'});
  const std::pair<std::string, std::string> cases[] = {
      {"https://forms.example.org/ok", ""},
      {"ftp://forms.example.org/", "only http and https are allowed"},
      {"https://forms.example.org/other", "HTTP client unavailable (no network transport in this program)"},
  };
  std::vector<std::optional<HttpResponse>> results(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    client.Get(cases[i].first, [&results, i](HttpResponse r) { results[i] = std::move(r); });
  // Exactly two Polls are needed, without waiting in between: the first takes the requests up and
  // delivers nothing, the second must deliver all three, as none depends on a network.
  client.Poll();
  for (const auto& r : results) EXPECT_FALSE(r.has_value());
  client.Poll();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].first);
    ASSERT_TRUE(results[i].has_value());
    // A case without an expected error is one that must succeed.
    EXPECT_EQ(results[i]->ok, cases[i].second.empty());
    if (cases[i].second.empty()) {
      EXPECT_EQ(results[i]->status, 201);
    } else {
      EXPECT_NE(results[i]->error.find(cases[i].second), std::string::npos) << results[i]->error;
    }
  }
  EXPECT_EQ(client.PendingCount(), 0u);
}

// Canned answers are matched by address and replace the exchange for GET and POST alike. The
// server's list of requests is the proof: it stays empty until the canned answers are cleared.
TEST_F(HttpClientTest, CannedOutcomesNeverTouchTheNetwork) {
  HttpClient client({}, std::make_unique<CurlTransport>());
  client.SetCanned(server_.Url("/ok"), 503);  // the live server would say 200
  // The .invalid domain is reserved and does not resolve, so a success can come only from the
  // canned answer.
  client.SetCanned("https://forms.invalid/submit", 200, {'o', 'k'});
  client.SetCannedError("https://down.invalid/", "Could not resolve host: down.invalid");

  std::vector<HttpResponse> results;
  auto collect = [&](HttpResponse r) { results.push_back(std::move(r)); };
  client.PostForm(server_.Url("/ok"), {{"a", "b"}}, collect);
  client.Get("https://forms.invalid/submit", collect);
  client.PostForm("https://down.invalid/", {}, collect);
  client.Poll();
  EXPECT_TRUE(results.empty()) << "a canned outcome must not arrive in the frame that asked";
  client.Poll();
  ASSERT_EQ(results.size(), 3u);
  // The three results are read by position, so canned outcomes are expected in the order the
  // requests were made.
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].status, 503);
  // There is no "HTTP/1.1" in front, unlike the error from a live reply, because no status line
  // was received.
  EXPECT_EQ(results[0].error, "503 Service Unavailable");
  EXPECT_TRUE(results[1].ok);
  EXPECT_EQ(results[1].status, 200);
  EXPECT_EQ(Text(results[1].body), "ok");
  EXPECT_FALSE(results[2].ok);
  EXPECT_EQ(results[2].status, 0);
  EXPECT_EQ(results[2].error, "Could not resolve host: down.invalid");
  EXPECT_TRUE(server_.Received().empty());

  // In this mode an address without a canned answer fails instead of going out, even though the
  // server has a route for it.
  client.SetCannedOnly(true);
  results.clear();
  client.Get(server_.Url("/missing"), collect);
  ASSERT_TRUE(PollUntil(client, [&] { return !results.empty(); }));
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].error, "no canned response for " + server_.Url("/missing"));
  EXPECT_TRUE(server_.Received().empty());

  // Clearing comes first in importance here: the canned 503 for /ok would otherwise still answer
  // the request below.
  client.ClearCanned();
  client.SetCannedOnly(false);
  results.clear();
  client.Get(server_.Url("/ok"), collect);
  ASSERT_TRUE(PollUntil(client, [&] { return !results.empty(); }));
  EXPECT_TRUE(results[0].ok);
  // Exactly one request in the whole test reached the server, the one made after clearing.
  EXPECT_EQ(server_.Received().size(), 1u);
}

// Guards against a Poll that keeps delivering requests started by its own callbacks, which could
// hold up a frame without end.
TEST(HttpClientOfflineTest, RequestStartedInACallbackCompletesInALaterPoll) {
  HttpClient client({}, std::make_unique<CurlTransport>());
  client.SetCanned("http://a.invalid/", 200);
  client.SetCanned("http://b.invalid/", 200);
  int pollOfA = 0;
  int pollOfB = 0;
  int polls = 0;
  // polls is captured by reference and read when the callback runs, so it gives the number of the
  // Poll in progress.
  client.Get("http://a.invalid/", [&](HttpResponse) {
    pollOfA = polls;
    client.Get("http://b.invalid/", [&](HttpResponse) { pollOfB = polls; });
  });
  // The first Poll starts a and the second delivers it, which starts b from inside the callback. b
  // then arrives in the third, not within the second.
  for (polls = 1; polls <= 5; ++polls) client.Poll();
  EXPECT_EQ(pollOfA, 2);
  EXPECT_EQ(pollOfB, 3);
}

TEST_F(HttpClientTest, CancelledAndAbandonedRequestsNeverCallBack) {
  // Declared outside the inner block so that it can still be checked after the client has been
  // destroyed.
  bool called = false;
  {
    HttpClient client({}, std::make_unique<CurlTransport>());
    client.SetCanned("http://c.invalid/", 200);
    HttpRequestId canned = client.Get("http://c.invalid/", [&](HttpResponse) { called = true; });
    HttpRequestId slow = client.Get(server_.Url("/slow"), [&](HttpResponse) { called = true; });
    EXPECT_EQ(client.PendingCount(), 2u);
    // Cancelled before any Poll, so this covers a request that has not been taken up yet.
    EXPECT_TRUE(client.Cancel(canned));
    // Keeps polling until the server has the request, which makes the cancellation below hit a
    // transfer in progress.
    PollUntil(client, [&] { return !server_.Received().empty(); });
    EXPECT_EQ(client.PendingCount(), 1u);
    EXPECT_TRUE(client.Cancel(slow));  // mid-transfer: the server is holding it
    // An id is spent once its request is cancelled, and 0 does not name a request either; both
    // calls report false and change nothing.
    EXPECT_FALSE(client.Cancel(slow));
    EXPECT_FALSE(client.Cancel(0));
    EXPECT_EQ(client.PendingCount(), 0u);
    // Gives a callback that wrongly survived cancellation several chances to run.
    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_FALSE(called);

    // A transfer still waiting on the server when the client goes away is torn down with it.
    client.Get(server_.Url("/slow"), [&](HttpResponse) { called = true; });
    // The server's list still includes the first, cancelled request, so the second one is there
    // when the count reaches two.
    PollUntil(client, [&] { return server_.Received().size() >= 2; });
    EXPECT_EQ(server_.Received().size(), 2u);
  }
  EXPECT_FALSE(called);
}

// Three requests run at once and must end in three distinct ways: a decoded image, a good reply
// that does not decode, and a failed reply.
TEST_F(HttpClientTest, GetPictureDecodesPngAndReportsWhatIsNotAPicture) {
  HttpClient client({}, std::make_unique<CurlTransport>());
  std::vector<PictureResponse> results;
  auto collect = [&](PictureResponse r) { results.push_back(std::move(r)); };
  client.GetPicture(server_.Url("/picture.png"), collect);
  client.GetPicture(server_.Url("/not-a-picture"), collect);
  client.GetPicture(server_.Url("/missing"), collect);
  ASSERT_TRUE(PollUntil(client, [&] { return results.size() == 3; }));

  // Completion order is not promised; sort out by status and content.
  const PictureResponse* picture = nullptr;
  const PictureResponse* html = nullptr;
  const PictureResponse* missing = nullptr;
  for (const PictureResponse& r : results) {
    // The 404 is picked out first because it has no image either and would otherwise be taken for
    // the undecodable page. The pointers stay valid since nothing more is added to results.
    if (r.http.status == 404) missing = &r;
    else if (r.hasImage)
      picture = &r;
    else
      html = &r;
  }
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(html, nullptr);
  ASSERT_NE(missing, nullptr);

  EXPECT_TRUE(picture->http.ok);
  EXPECT_EQ(picture->image.width, 3);
  EXPECT_EQ(picture->image.height, 2);
  // PNG is lossless, so the pixels must match exactly, including the partly and fully transparent
  // ones.
  EXPECT_EQ(picture->image.rgba, kPixels);

  // The transfer itself succeeded; the failure to decode is told separately, through hasImage and
  // decodeError.
  EXPECT_TRUE(html->http.ok);
  EXPECT_FALSE(html->hasImage);
  EXPECT_FALSE(html->decodeError.empty());

  EXPECT_FALSE(missing->http.ok);
  EXPECT_EQ(missing->http.error, "HTTP/1.1 404 Not Found");
  EXPECT_FALSE(missing->hasImage);
}

// Tests the decoder directly, without a client. Output is RGBA whatever the source holds, and a
// refusal must give a reason and leave the caller's image alone.
TEST(ImageDecodeTest, DecodesPngAndJpegAndRefusesTheRest) {
  std::vector<uint8_t> png = EncodePng(3, 2, kPixels);
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImage(png, image, &error)) << error;
  EXPECT_EQ(image.rgba, kPixels);

  std::vector<uint8_t> jpeg;
  // A 16 by 8 picture with three channels and no alpha, every sample 100.
  std::vector<uint8_t> grey(16 * 8 * 3, 100);
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &jpeg, 16, 8, 3, grey.data(), 90);
  ASSERT_TRUE(DecodeImage(jpeg, image, &error)) << error;
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 8);
  ASSERT_EQ(image.rgba.size(), 16u * 8u * 4u);
  // JPEG is lossy, so the grey may be off by a few levels.
  EXPECT_NEAR(image.rgba[0], 100, 3);
  // The source has no alpha channel, so the decoder must fill in full opacity.
  EXPECT_EQ(image.rgba[3], 255);

  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
    ImageDecodeLimits limits;
  };
  // The first half keeps a valid PNG start, so the failure has to come from the missing data and
  // not from an unknown format.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> bmp = {'B', 'M',  0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0,
                              0,   0x28, 0,    0, 0, 1, 0, 0, 0, 1, 0,    0, 0};
  // The two size cases reuse the valid 3 by 2 picture and set one limit just below it, width 2 or
  // height 1, leaving the other generous, so each limit is shown to work alone.
  const Bad bad[] = {
      {"empty", {}, {}},
      {"text", {'h', 'i'}, {}},
      {"truncated PNG", truncated, {}},
      {"BMP is not accepted", bmp, {}},
      {"wider than allowed", png, {.maxWidth = 2, .maxHeight = 100}},
      {"taller than allowed", png, {.maxWidth = 100, .maxHeight = 1}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    DecodedImage untouched;
    // A marker value: if it is still 7 afterwards, the failed decode did not write the width.
    untouched.width = 7;
    // Emptied for each case, so that text found afterwards must come from this call and not from
    // the one before.
    error.clear();
    EXPECT_FALSE(DecodeImage(b.bytes, untouched, &error, b.limits));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(untouched.width, 7);
  }
}

}  // namespace
}  // namespace lull
