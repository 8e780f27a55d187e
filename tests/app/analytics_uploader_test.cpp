// Analytics leave the machine only when an endpoint is set, in batches of JSON lines.
#include <gtest/gtest.h>

#include "app/analytics_uploader.h"
#include "platform/net/http_service.h"
#include "platform/scene/engine.h"
#include "platform/desktop/curl_transport.h"
#include "tests/testing/loopback_server.h"

namespace lull {
namespace {

TEST(AnalyticsUploaderTest, SendsEachEventOnceInBatchesAndNothingWithoutAnEndpoint) {
  testing::LoopbackServer server;
  server.Handle("POST", "/events", [](const testing::LoopbackRequest&) { return testing::LoopbackReply(204, ""); });
  ASSERT_TRUE(server.Start());

  // The server is shared by both passes, so the one without an endpoint runs first, while no
  // request can have been received yet.
  for (bool withEndpoint : {false, true}) {
    EngineServices services;
    services.httpTransport = [] { return std::make_unique<CurlTransport>(); };
    Engine engine(std::move(services));
    engine.log().echoToStderr = false;
    engine.CreateEmptyScene();
    engine.ActivateScene();
    auto& up = engine.System<AnalyticsUploader>();
    // Half a second is about 30 frames of 1/60 s, so the 600-frame limits below leave room for
    // many batches.
    up.batchSeconds = 0.5f;
    if (withEndpoint) up.endpoint = server.Url("/events");
    engine.analytics().SendEvent("menu_open");
    engine.analytics().SendEvent("distraction", {{"type", "lifted_finger"}});
    // With an endpoint this stops once both events count as sent, which pushes session_start into
    // a second batch. Without one, sent() stays 0 and all 600 frames, ten simulated seconds, pass.
    for (int i = 0; i < 600 && up.sent() < 2; ++i) engine.Frame(1.f / 60);
    engine.analytics().SendEvent("session_start");
    for (int i = 0; i < 600 && (!withEndpoint || server.Received().size() < 2); ++i) {
      engine.Frame(1.f / 60);
      // Simulated frames run faster than real network traffic, so each waits up to 5 ms for the
      // transfer to move on.
      if (auto* http = engine.FindSystem<HttpService>(); http && withEndpoint)
        http->client().WaitForActivity(std::chrono::milliseconds(5));
    }
    if (!withEndpoint) {
      EXPECT_EQ(up.sent(), 0u);
      EXPECT_TRUE(server.Received().empty());
      continue;
    }
    auto got = server.Received();
    // Three events in exactly two requests show the batching; the searches below check that the
    // first and last events are not repeated across them.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].body.find("menu_open"), std::string::npos);
    EXPECT_NE(got[0].body.find("lifted_finger"), std::string::npos);
    EXPECT_EQ(got[0].body.find("session_start"), std::string::npos);
    EXPECT_NE(got[1].body.find("session_start"), std::string::npos);
    EXPECT_EQ(got[1].body.find("menu_open"), std::string::npos);
  }
}

}  // namespace
}  // namespace lull
