// LocalizationManager.LoadRawImage: which addresses go to the network and which to the shipped
// folder, what a failure leaves behind, and that no element or texture is used after it is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "localization/localization_manager.h"
#include "localization_test_support.h"
#include "platform/net/http_service.h"
#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"
#include "tests/testing/loopback_server.h"

namespace lull {
namespace {

using testing::LanguageFile;
using testing::LoopbackReply;
using testing::LoopbackRequest;
using testing::LoopbackServer;
using testing::MakeEngine;
using testing::TempAssets;

constexpr float kFrame = 1.f / 60;

// A 3 x 2 PNG whose top-left pixel is red and the rest blue.
std::string Png() {
  const int w = 3, h = 2;
  std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 0);
  for (int i = 0; i < w * h; ++i) {
    rgba[static_cast<size_t>(i * 4 + 2)] = 255;
    rgba[static_cast<size_t>(i * 4 + 3)] = 255;
  }
  rgba[0] = 255;
  rgba[2] = 0;
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

struct PictureHarness {
  PictureHarness() {
    assets.Write("english.xml", LanguageFile(""));
    engine = MakeEngine(assets.root());
    Scene& s = engine->CreateEmptyScene();
    manager = &s.CreateObject("Localization").AddComponent<LocalizationManager>();
    raw = &s.CreateObject("Picture").AddComponent<RawImage>();
    engine->ActivateScene();
    engine->Frame(kFrame);
  }
  // Frames until `done` holds, waiting for sockets between them (the loopback server is real).
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      engine->Frame(kFrame);
      engine->System<HttpService>().client().WaitForActivity(std::chrono::milliseconds(10));
    }
    return done();
  }
  const std::vector<CrashReporter::Report>& reports() { return engine->crashReporter().reports(); }

  TempAssets assets;
  std::unique_ptr<Engine> engine;
  LocalizationManager* manager = nullptr;
  RawImage* raw = nullptr;
};

void ExpectThePicture(const Texture* t) {
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  // Row 0 is the bottom: the red pixel of the picture's top row sits at y = 1.
  EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->GetPixel(0, 0), (Color{0, 0, 1, 1}));
}

TEST(LoadRawImageTest, AnHttpAddressIsDownloadedAsItStands) {
  LoopbackServer server;
  const std::string png = Png();
  server.Handle("GET", "/pictures/a.png", [&](const LoopbackRequest&) { return LoopbackReply(200, png, "image/png"); });
  ASSERT_TRUE(server.Start());
  PictureHarness h;
  h.manager->LoadRawImage(h.raw, server.Url("/pictures/a.png"));
  ASSERT_TRUE(h.FramesUntil([&] { return h.raw->texture != nullptr; }));
  ExpectThePicture(h.raw->texture);
  ASSERT_EQ(server.Received().size(), 1u);
  EXPECT_EQ(server.Received()[0].path, "/pictures/a.png");
  EXPECT_TRUE(h.reports().empty());
}

TEST(LoadRawImageTest, ABareNameIsReadFromTheShippedFolder) {
  PictureHarness h;
  h.assets.Write("pictures/b.png", Png());
  h.manager->LoadRawImage(h.raw, "pictures/b.png");
  EXPECT_EQ(h.raw->texture, nullptr) << "completed in the frame that started it";
  ASSERT_TRUE(h.FramesUntil([&] { return h.raw->texture != nullptr; }, 3));
  ExpectThePicture(h.raw->texture);
}

TEST(LoadRawImageTest, AnHttpsAddressIsTakenForAShippedFileName) {
  LoopbackServer server(testing::LoopbackTls::SelfSigned);
  server.Handle("GET", "/c.png", [&](const LoopbackRequest&) { return LoopbackReply(200, Png(), "image/png"); });
  ASSERT_TRUE(server.Start());
  PictureHarness h;
  const std::string address = server.Url("/c.png");
  ASSERT_EQ(address.rfind("https://", 0), 0u);
  h.manager->LoadRawImage(h.raw, address);
  ASSERT_TRUE(h.FramesUntil([&] { return !h.reports().empty(); }, 3));
  EXPECT_EQ(h.reports()[0].message, "Couldn't open " + h.assets.root() + "/" + address);
  EXPECT_TRUE(server.Received().empty()) << "the address went to the network";
  EXPECT_EQ(h.raw->texture, nullptr);

  // As a file name it names a file below the folder "https:".
  h.assets.Write(address, Png());
  h.manager->LoadRawImage(h.raw, address);
  ASSERT_TRUE(h.FramesUntil([&] { return h.raw->texture != nullptr; }, 3));
  ExpectThePicture(h.raw->texture);
}

TEST(LoadRawImageTest, FailuresAreReportedAndTheElementKeepsItsTexture) {
  LoopbackServer server;
  server.Handle("GET", "/text", [](const LoopbackRequest&) { return LoopbackReply(200, "not a picture"); });
  ASSERT_TRUE(server.Start());
  struct Case {
    const char* name;
    std::string address;
    std::string report;  // expected start of the one report
  };
  const Case cases[] = {
      {"HTTP status 404", server.Url("/missing.png"), "HTTP/1.1 404"},
      {"body that is no picture", server.Url("/text"), ""},
      {"missing shipped file", "nothing.png", "Couldn't open "},
      {"path climbing out of the shipped folder", "../secret.png", "Couldn't open "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureHarness h;
    Texture previous(1, 1);
    h.raw->texture = &previous;
    h.manager->LoadRawImage(h.raw, c.address);
    ASSERT_TRUE(h.FramesUntil([&] { return !h.reports().empty(); }));
    EXPECT_EQ(h.reports().size(), 1u);
    EXPECT_EQ(h.reports()[0].message.rfind(c.report, 0), 0u) << h.reports()[0].message;
    EXPECT_TRUE(h.engine->log().Contains(h.reports()[0].message));
    EXPECT_EQ(h.raw->texture, &previous);
  }
}

TEST(LoadRawImageTest, NothingIsTouchedOnceTheElementOrTheManagerIsGone) {
  PictureHarness h;
  h.assets.Write("d.png", Png());
  // The element goes before the picture arrives.
  h.manager->LoadRawImage(h.raw, "d.png");
  h.engine->scene()->Destroy(h.raw->object());
  h.engine->Frame(kFrame);
  h.engine->Frame(kFrame);
  EXPECT_TRUE(h.reports().empty());

  // A second element shows a picture; when the manager goes, the element stops pointing at it.
  RawImage& other = h.engine->scene()->CreateObject("Other").AddComponent<RawImage>();
  h.manager->LoadRawImage(&other, "d.png");
  ASSERT_TRUE(h.FramesUntil([&] { return other.texture != nullptr; }, 3));
  h.manager->LoadRawImage(&other, "d.png");  // still in flight when the manager goes
  h.engine->scene()->Destroy(h.manager->object());
  EXPECT_EQ(other.texture, nullptr);
  h.engine->Frame(kFrame);
  h.engine->Frame(kFrame);
  EXPECT_EQ(other.texture, nullptr);
}

}  // namespace
}  // namespace lull
