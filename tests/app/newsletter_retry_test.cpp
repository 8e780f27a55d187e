// The newsletter form as a user meets a server that is down and then up: the failure says so in
// the failure colour, the form stays with the address in it and the button reads "Try again"; the
// next tap reaches the server that is back and the form thanks the user. A real server on the
// loopback address answers; the exercise scene runs headless with real HTTP.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/scenes/app_options.h"
#include "app/scenes/exercise_scene.h"
#include "app/scenes/palette.h"
#include "app/scenes/scene_list.h"
#include "newsletter/newsletter_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/desktop/curl_transport.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/testing/loopback_server.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

using P = ExercisePaths;

class Form {
 public:
  explicit Form(const std::string& url) : engine_(Services()) {
    engine_.log().echoToStderr = false;
    engine_.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine_.System<AppOptions>().newsletterUrl = url;
    engine_.SetSceneList(ProgramScenes());
    engine_.LoadSceneNow(engine_.SceneIndex("exercise"));
    Run(1.5);
    Object(P::kHint).GetComponent<UIFlow>()->OnShowStats();
    Run(1.5);
  }
  // Frames until the form has an answer, or 10 s of real time have passed: the request is a real
  // one to a server thread, and a headless frame takes far less than the round trip on a busy machine.
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (controller().isSending() && std::chrono::steady_clock::now() < until) {
      Run(1.f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Run(0.1f);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine_.Frame(1.f / 60);
  }
  SceneObject& Object(const std::string& path) { return *engine_.scene()->Find(path); }
  std::string Reports() {
    std::string out;
    for (const auto& r : engine_.crashReporter().reports()) out += r.message + "\n";
    return out;
  }
  NewsletterController& controller() { return *Object(P::kStatsPage).GetComponent<NewsletterController>(); }
  InputField& email() { return *Object(std::string(P::kStatsPage) + "/Email").GetComponent<InputField>(); }
  Button& button() { return *Object(std::string(P::kStatsPage) + "/Sign Up Button").GetComponent<Button>(); }
  const Text& label() { return *Object(std::string(P::kStatsPage) + "/Sign Up Button/Label").GetComponent<Text>(); }
  const Text& answer() { return *Object(std::string(P::kStatsPage) + "/Confirmation").GetComponent<Text>(); }

 private:
  static EngineServices Services() {
    EngineServices s;
    const char* a = std::getenv("LULL_ASSETS_DIR");
    s.assetsRoot = a ? a : "assets";
    s.httpTransport = [] { return std::make_unique<CurlTransport>(); };  // the desktop's real HTTP
    return s;
  }
  Engine engine_;
};

TEST(NewsletterRetry, AFailureKeepsTheFormAndTheAddressAndTheNextTapSucceeds) {
  struct Case {
    const char* what;
    bool serverDown;  // else it answers 503 first
  };
  for (const Case c : {Case{"server stopped", true}, Case{"server error", false}}) {
    SCOPED_TRACE(c.what);
    std::atomic<int> calls{0};
    testing::LoopbackServer server;
    server.Handle("POST", "/form", [&](const testing::LoopbackRequest&) {
      return testing::LoopbackReply(++calls == 1 && !c.serverDown ? 503 : 200, "");
    });
    ASSERT_TRUE(server.Start());
    const std::string url = server.Url("/form");
    // Down: nothing listens on the form's port until the server comes back on it.
    std::unique_ptr<testing::LoopbackServer> later;
    if (c.serverDown) server.Stop();

    Form form(url);
    form.email().SetText("calm@example.org");
    form.Run(0.1f);
    form.button().Press();
    form.Settle();
    EXPECT_EQ(form.controller().state(), NewsletterState::Failed);
    EXPECT_TRUE(form.answer().object().activeSelf());
    EXPECT_EQ(form.answer().color(), palette::kFailText);
    EXPECT_TRUE(form.email().object().activeSelf()) << "the form stays";
    EXPECT_EQ(form.email().text(), "calm@example.org");
    EXPECT_TRUE(form.button().object().activeSelf());
    EXPECT_TRUE(form.button().interactable);
    EXPECT_EQ(form.label().text(), "Try again");

    if (c.serverDown) {
      // The same address again: a server on a new port stands for the one that came back, and the
      // form is pointed at it as a restart with the same configuration would be.
      later = std::make_unique<testing::LoopbackServer>();
      later->Handle("POST", "/form", [](const testing::LoopbackRequest&) { return testing::LoopbackReply(200, ""); });
      ASSERT_TRUE(later->Start());
      form.controller().url = later->Url("/form");
    }
    form.button().Press();
    form.Settle();
    EXPECT_EQ(form.controller().state(), NewsletterState::Thanked) << form.Reports();
    EXPECT_EQ(form.answer().color(), palette::kPeach) << "success in the usual colour";
    EXPECT_FALSE(form.email().object().activeSelf());
    EXPECT_EQ(form.label().text(), "Sign up");
  }
}

}  // namespace
}  // namespace lull
