#include "newsletter/newsletter_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/string_ids.h"
#include "localization/localization_manager.h"
#include "platform/net/http_service.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/desktop/curl_transport.h"
#include "tests/testing/loopback_server.h"
#include "tests/testing/scratch_dir.h"
#include "tests/testing/shared_state_stand_ins.h"

namespace lull {

void PrintTo(RegexResult r, std::ostream* os) {
  constexpr const char* kNames[] = {"Match", "NoMatch", "LimitExceeded", "InvalidUtf8", "NotCompiled"};
  *os << kNames[static_cast<int>(r)];
}

namespace {

using lull::testing::LoopbackReply;
using lull::testing::LoopbackRequest;
using lull::testing::LoopbackServer;

constexpr const char* kAddress = "jörg.o'brien+news@example.org";
constexpr const char* kEncodedAddress = "j%C3%B6rg.o%27brien%2Bnews%40example.org";
constexpr const char* kThankYouEnglish = "Thank you! We’ll be in touch.";
constexpr const char* kErrorEnglish = "The sign-up did not go through. Try again in a moment.";

std::string AssetsDir() {
  const char* dir = std::getenv("LULL_ASSETS_DIR");
  return dir != nullptr ? dir : "assets";
}

// A settings file of its own per test, in a folder removed afterwards with the files SQLite keeps
// beside it.
class TempSettingsFile {
 public:
  const std::string& path() const { return path_; }

 private:
  testing::ScratchDir dir_{"newsletter"};
  std::string path_ = dir_.file("settings.db").string();
};

// One run of the app's newsletter form: an engine with the English language file, the menu's
// shared state, the three controls bound to the controller's handlers as a scene binds them.
struct NewsletterRig {
  explicit NewsletterRig(const std::string& settingsPath = {}, std::string endpoint = {},
                         const std::function<void(NewsletterController&)>& tune = {})
      : engine(Services(settingsPath)) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene("newsletter_test");
    strings = &scene.CreateObject("Localization").AddComponent<LocalizationManager>();
    // The screen flow's shared state, driven by hand: the test decides when the menu shows.
    engine.singletons().Register<UIFlowState>(menuState);
    SceneObject& form = scene.CreateObject("Newsletter");
    button = &scene.CreateObject("SignUp", &form).AddComponent<Button>();
    field = &scene.CreateObject("Email", &form).AddComponent<InputField>();
    label = &scene.CreateObject("Confirmation", &form).AddComponent<Text>();
    controller = &form.AddComponent<NewsletterController>();
    controller->signUpButton = button;
    controller->inputField = field;
    controller->confirmationText = label;
    controller->thankYou = ids::kNewsletterThankYou;
    controller->error = ids::kNewsletterError;
    controller->url = std::move(endpoint);
    if (tune) tune(*controller);
    NewsletterController* c = controller;
    button->onClick.AddListener([c] { c->OnSignUpButtonTapped(); });
    field->onValueChanged.AddListener([c](const std::string&) { c->ValidateInput(); });
    // The scene's button starts untappable; only ValidateInput changes that.
    button->interactable = false;
    strings->onLoadComplete.AddListener([this] { ++loads; });
    engine.ActivateScene();
  }

  static EngineServices Services(const std::string& settingsPath) {
    EngineServices s;
    if (!settingsPath.empty()) s.settings = std::make_unique<SettingsStore>(settingsPath);
    s.assetsRoot = AssetsDir();
    s.httpTransport = [] { return std::make_unique<CurlTransport>(); };
    return s;
  }

  HttpClient& http() { return engine.System<HttpService>().client(); }

  void Frame() {
    engine.input().BeginFrame();
    engine.Frame(1.f / 60);
  }
  // Runs frames until `done` holds. Between frames it waits for socket activity so the loop does
  // not spin; the cap only guards against a hang (a healthy run needs a handful of frames, a held
  // connection about one second of waiting).
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (done()) return true;
      http().WaitForActivity(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool LanguageLoaded() {
    return FramesUntil([this] { return loads > 0; }, 600);
  }
  void Type(const std::string& text) { field->SetText(text); }

  bool formShown() const { return button->object().activeSelf() && field->object().activeSelf(); }
  bool formHidden() const { return !button->object().activeSelf() && !field->object().activeSelf(); }
  bool labelShown() const { return label->object().activeSelf(); }
  bool LogMentions(std::string_view text) {
    for (const Log::Line& l : engine.log().lines())
      if (l.line.find(text) != std::string::npos) return true;
    return false;
  }

  testing::FlowStandIn menuState;  // before the engine: it outlives it
  Engine engine;
  LocalizationManager* strings = nullptr;
  testing::FlowStandIn* menu = &menuState;
  Button* button = nullptr;
  InputField* field = nullptr;
  Text* label = nullptr;
  NewsletterController* controller = nullptr;
  int loads = 0;
};

// The web form: answers POSTs on /form with `status` (a 302 points at /done, which answers 200),
// and a body of `replyBytes` bytes when that is not 0.
class FormServer {
 public:
  explicit FormServer(int status, std::chrono::milliseconds hold = {}, size_t replyBytes = 0) {
    server.Handle("POST", "/form", [this, status, hold, replyBytes](const LoopbackRequest&) {
      if (hold.count() > 0) server.Hold(hold);
      if (status == 302) return LoopbackReply(302, "", "text/plain", {{"Location", "/done"}});
      return LoopbackReply(status, replyBytes > 0 ? std::string(replyBytes, 'x') : "reply body that nobody reads");
    });
    server.Handle("GET", "/done", [](const LoopbackRequest&) { return LoopbackReply(200, "thanks"); });
    started = server.Start();
  }
  std::string url() const { return server.Url("/form"); }
  std::vector<LoopbackRequest> posts() const {
    std::vector<LoopbackRequest> out;
    for (LoopbackRequest& r : server.Received())
      if (r.method == "POST") out.push_back(std::move(r));
    return out;
  }

  LoopbackServer server;
  bool started = false;
};

// A URL on the loopback address where nothing listens: a server bound a free port and let it go.
std::string RefusingUrl() {
  LoopbackServer gone;
  EXPECT_TRUE(gone.Start());
  std::string url = gone.Url("/form");
  gone.Stop();
  return url;
}

TEST(NewsletterControllerTest, FirstStartShowsAnEmptyFormAndHidesTheConfirmation) {
  NewsletterRig rig;
  rig.Frame();
  EXPECT_EQ(rig.controller->state(), NewsletterState::Form);
  EXPECT_TRUE(rig.formShown());
  EXPECT_FALSE(rig.labelShown());
  EXPECT_EQ(rig.field->text(), "");
  EXPECT_FALSE(rig.button->interactable);
  EXPECT_FALSE(rig.engine.settings().HasKey("Profile.email"));
  EXPECT_FALSE(rig.engine.settings().HasKey("Profile.uploadedEmail"));
}

// Each outcome of a real exchange with a web form on the loopback address.
struct OutcomeCase {
  const char* name;
  int status;  // 0: nothing listens; with a hold the server keeps the connection past the limit
  bool held;
  bool thanked;
  // The reply's body: 0 is a short one; more is over the HTTP client's body limit in this test.
  size_t replyBytes = 0;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class NewsletterUploadTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(NewsletterUploadTest, OutcomeDecidesTheStateTheFlagAndTheReport) {
  const OutcomeCase& c = GetParam();
  std::unique_ptr<FormServer> server;
  std::string url;
  if (c.status == 0) {
    url = RefusingUrl();
  } else {
    server = std::make_unique<FormServer>(
        c.status, c.held ? std::chrono::milliseconds(20000) : std::chrono::milliseconds(0), c.replyBytes);
    ASSERT_TRUE(server->started);
    url = server->url();
  }

  NewsletterRig rig({}, url);
  if (c.held) {
    HttpClientSettings limits = rig.http().Settings();
    limits.totalTimeout = std::chrono::seconds(1);
    rig.http().SetSettings(limits);
  }
  if (c.replyBytes > 0) {
    HttpClientSettings limits = rig.http().Settings();
    limits.maxBodyBytes = c.replyBytes / 10;
    rig.http().SetSettings(limits);
  }
  ASSERT_TRUE(rig.LanguageLoaded());
  rig.menu->Set(0, true);  // the user is exercising: a failure must wait for the menu
  rig.Type(kAddress);
  ASSERT_TRUE(rig.button->interactable);
  rig.button->Press();

  // The address is stored the moment the tap is accepted, before anything is known.
  EXPECT_EQ(rig.engine.settings().GetString("Profile.email"), kAddress);
  EXPECT_EQ(rig.controller->state(), NewsletterState::Sending);
  EXPECT_TRUE(rig.controller->isSending());
  EXPECT_TRUE(rig.formHidden());
  EXPECT_FALSE(rig.labelShown());

  ASSERT_TRUE(rig.FramesUntil([&] { return !rig.controller->isSending(); }));
  SettingsStore& settings = rig.engine.settings();
  EXPECT_EQ(settings.GetString("Profile.email"), kAddress);
  EXPECT_EQ(settings.GetInt("Profile.uploadedEmail", -1), c.thanked ? 1 : 0);
  EXPECT_TRUE(rig.formHidden());
  EXPECT_TRUE(rig.labelShown());
  EXPECT_FALSE(rig.LogMentions(kAddress)) << "the typed address reached the log";

  if (c.thanked) {
    EXPECT_EQ(rig.controller->state(), NewsletterState::Thanked);
    EXPECT_EQ(rig.label->text(), kThankYouEnglish);
    EXPECT_EQ(rig.engine.log().Count("Finished Uploading Email"), 1);
    EXPECT_TRUE(rig.engine.crashReporter().reports().empty());
  } else {
    EXPECT_EQ(rig.controller->state(), NewsletterState::Failed);
    EXPECT_EQ(rig.label->text(), kErrorEnglish);
    EXPECT_EQ(rig.engine.log().Count("Finished Uploading Email"), 0);
    const auto& reports = rig.engine.crashReporter().reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& why = reports[0].message;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find("example.org"), std::string::npos) << why;
    if (c.status >= 400) {
      EXPECT_NE(why.find(std::to_string(c.status)), std::string::npos) << why;
    }
    // The same text, once, in the developer log.
    EXPECT_EQ(rig.engine.log().Count(why), 1);

    // The error stays up while the menu is hidden ...
    for (int i = 0; i < 5; ++i) rig.Frame();
    EXPECT_EQ(rig.controller->state(), NewsletterState::Failed);
    EXPECT_TRUE(rig.labelShown());
    // ... and the form is back in the first frame the menu shows, with the address still typed.
    rig.menu->Set(1, true);
    rig.Frame();
    EXPECT_EQ(rig.controller->state(), NewsletterState::Form);
    EXPECT_TRUE(rig.formShown());
    EXPECT_FALSE(rig.labelShown());
    EXPECT_EQ(rig.field->text(), kAddress);
  }

  if (server) {
    // One POST whose body is exactly one form-encoded field.
    const std::vector<LoopbackRequest> posts = server->posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/form");
    EXPECT_EQ(posts[0].body, std::string("entry.1321008068=") + kEncodedAddress);
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, NewsletterUploadTest,
    ::testing::Values(OutcomeCase{"Ok", 200, false, true}, OutcomeCase{"Redirect", 302, false, true},
                      OutcomeCase{"NotFound", 404, false, false}, OutcomeCase{"ServerError", 500, false, false},
                      OutcomeCase{"Refused", 0, false, false}, OutcomeCase{"HeldPastTheLimit", 200, true, false},
                      // The server has the address once it answers; what it
                      // sends back is not read, however long.
                      OutcomeCase{"OkWithAReplyOverTheBodyLimit", 200, false, true, 100000},
                      OutcomeCase{"ServerErrorWithAReplyOverTheBodyLimit", 500, false, false, 100000}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

TEST(NewsletterControllerTest, FailureWhileTheMenuShowsIsReplacedByTheFormInTheNextFrame) {
  FormServer server(500);
  ASSERT_TRUE(server.started);
  NewsletterRig rig({}, server.url());
  rig.menu->Set(1, true);
  rig.Frame();
  rig.Type(kAddress);
  rig.button->Press();
  // The outcome runs at the routines' step, after the frame hooks of its frame.
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.controller->state() == NewsletterState::Failed; }));
  EXPECT_TRUE(rig.labelShown());
  rig.Frame();
  EXPECT_EQ(rig.controller->state(), NewsletterState::Form);
  EXPECT_TRUE(rig.formShown());
  EXPECT_FALSE(rig.labelShown());
}

TEST(NewsletterControllerTest, FormFieldNameComesFromTheScene) {
  FormServer server(200);
  ASSERT_TRUE(server.started);
  NewsletterRig rig({}, server.url(), [](NewsletterController& c) { c.emailField = "email address"; });
  rig.Type("a@b.co");
  rig.button->Press();
  ASSERT_TRUE(rig.FramesUntil([&] { return !rig.controller->isSending(); }));
  ASSERT_EQ(server.posts().size(), 1u);
  EXPECT_EQ(server.posts()[0].body, "email+address=a%40b.co");
}

// Without a web endpoint the upload fails in the tap itself, with nothing sent.
TEST(NewsletterControllerTest, EmptyOrNonWebEndpointFailsAtOnceWithoutARequest) {
  for (const char* endpoint : {"", "ftp://127.0.0.1/form", "file:///etc/passwd", "127.0.0.1/form", "javascript:x"}) {
    SCOPED_TRACE(endpoint);
    NewsletterRig rig({}, endpoint);
    ASSERT_TRUE(rig.LanguageLoaded());
    rig.menu->Set(0, true);
    rig.Type(kAddress);
    rig.button->Press();
    EXPECT_EQ(rig.controller->state(), NewsletterState::Failed);
    EXPECT_FALSE(rig.controller->isSending());
    EXPECT_EQ(rig.http().PendingCount(), 0u);
    EXPECT_EQ(rig.label->text(), kErrorEnglish);
    EXPECT_EQ(rig.engine.settings().GetInt("Profile.uploadedEmail", -1), 0);
    EXPECT_EQ(rig.engine.settings().GetString("Profile.email"), kAddress);
    EXPECT_EQ(rig.engine.crashReporter().reports().size(), 1u);
    EXPECT_FALSE(rig.LogMentions(kAddress));
    rig.menu->Set(1, true);
    rig.Frame();
    EXPECT_EQ(rig.controller->state(), NewsletterState::Form);
    EXPECT_TRUE(rig.formShown());
  }
}

// The address check, through the handlers the scene binds: the button is tappable exactly for a
// valid address, and a tap on anything else stores and sends nothing.
TEST(NewsletterControllerTest, AddressPatternDecidesTappableAndTap) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"a@example.co", true},  // last label of 2 ASCII letters
      {"a@example.com", true},
      {"a@example.info", true},    // 4
      {"a@example.c", false},      // 1
      {"a@example.email", false},  // 5
      {"a@mail.example.de", true},
      {"a@my-host.org", true},
      {"a@example.dé", false},  // the last label is ASCII letters only
      {"a@1.2.3.4", true},
      {"a@999.0.256.999", true},  // digit groups are not range-checked
      {"a@1.2.3", false},
      {"a@1.2.3.4.5", false},
      {"a@1234.1.1.1", false},
      {"müller@example.de", true},  // Unicode letters in the local part
      {"пётр.иванов@example.ru", true},
      {"山田@example.jp", true},
      {"o'brien+x@example.ie", true},
      {"a..b@example.com", false},
      {".a@example.com", false},
      {"a.@example.com", false},
      {"a@@example.com", false},
      {"a b@example.com", false},
      {"a@example.com ", false},
      {"a@example.com\n", false},
      {"", false},
      {"a", false},
  };
  NewsletterRig rig;
  rig.Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rig.Type(c.text);
    rig.controller->ValidateInput();  // also for the empty text, which fires no change
    EXPECT_EQ(rig.button->interactable, c.valid);
    if (!c.valid) {
      // Straight to the handler: the check is the handler's own, not the button's.
      rig.controller->OnSignUpButtonTapped();
      EXPECT_EQ(rig.controller->state(), NewsletterState::Form);
      EXPECT_TRUE(rig.formShown());
      EXPECT_FALSE(rig.engine.settings().HasKey("Profile.email"));
      EXPECT_EQ(rig.http().PendingCount(), 0u);
    }
  }
}

TEST(NewsletterControllerTest, HostileTenKilobyteAddressIsAnsweredWithinTheMatchLimit) {
  constexpr size_t kSize = 10 * 1024;
  auto repeat = [](std::string_view unit) {
    std::string s;
    while (s.size() < kSize) s += unit;
    return s;
  };
  struct Case {
    std::string text;
    RegexResult expected;  // with the default match limits
  };
  const Case cases[] = {
      {std::string(kSize, 'a') + "@", RegexResult::NoMatch},  // no domain after a long local part
      {std::string(kSize, 'a'), RegexResult::NoMatch},        // no @ at all
      {"a@" + repeat("a-") + "!", RegexResult::NoMatch},      // one long label that never ends
      {std::string(5200, 'a') + "." + std::string(5200, '.') + "@b.co", RegexResult::NoMatch},
      // Every dot is a place to give back and retry: these run into the limit instead of taking
      // time in proportion to the square of their length.
      {repeat("a.") + "@", RegexResult::LimitExceeded},
      {"a@" + repeat("1."), RegexResult::LimitExceeded},
      {"a@" + repeat("aa.") + "1", RegexResult::LimitExceeded},
      // Shaped like an address but far beyond any real one: refused the same way.
      {"a@" + repeat("aa.") + "aa", RegexResult::LimitExceeded},
  };
  Regex pattern(NewsletterController::kAddressPattern);
  ASSERT_TRUE(pattern.Ok()) << pattern.CompileError().message;
  NewsletterRig rig;
  rig.Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    ASSERT_GE(c.text.size(), kSize);
    EXPECT_EQ(pattern.Match(c.text), c.expected);
    rig.Type(c.text);
    EXPECT_FALSE(rig.button->interactable);
    rig.controller->OnSignUpButtonTapped();
    EXPECT_EQ(rig.controller->state(), NewsletterState::Form);
    EXPECT_FALSE(rig.engine.settings().HasKey("Profile.email"));
  }
}

// Two runs of the app on one settings file.
TEST(NewsletterControllerTest, AfterSuccessEveryLaterStartGoesStraightToThanks) {
  TempSettingsFile file;
  FormServer server(200);
  ASSERT_TRUE(server.started);
  {
    NewsletterRig first(file.path(), server.url());
    first.Type(kAddress);
    first.button->Press();
    ASSERT_TRUE(first.FramesUntil([&] { return !first.controller->isSending(); }));
    ASSERT_EQ(first.controller->state(), NewsletterState::Thanked);
  }
  NewsletterRig second(file.path(), server.url());
  ASSERT_TRUE(second.LanguageLoaded());
  second.Frame();
  EXPECT_EQ(second.controller->state(), NewsletterState::Thanked);
  EXPECT_TRUE(second.formHidden());
  EXPECT_TRUE(second.labelShown());
  EXPECT_EQ(second.label->text(), kThankYouEnglish);
  EXPECT_EQ(second.field->text(), kAddress);  // restored into the hidden field
  // Final: showing and hiding the menu never brings the form back, and nothing is sent again.
  for (bool shown : {true, false, true}) {
    second.menu->Set(shown ? 1.f : 0.f, true);
    for (int i = 0; i < 3; ++i) second.Frame();
    EXPECT_EQ(second.controller->state(), NewsletterState::Thanked);
    EXPECT_TRUE(second.formHidden());
  }
  EXPECT_EQ(server.posts().size(), 1u);
}

TEST(NewsletterControllerTest, AfterFailureTheNextStartShowsTheFormWithTheStoredAddress) {
  TempSettingsFile file;
  FormServer server(500);
  ASSERT_TRUE(server.started);
  {
    NewsletterRig first(file.path(), server.url());
    first.Type(kAddress);
    first.button->Press();
    ASSERT_TRUE(first.FramesUntil([&] { return !first.controller->isSending(); }));
    ASSERT_EQ(first.controller->state(), NewsletterState::Failed);
  }
  NewsletterRig second(file.path(), server.url());
  second.Frame();
  EXPECT_EQ(second.controller->state(), NewsletterState::Form);
  EXPECT_TRUE(second.formShown());
  EXPECT_FALSE(second.labelShown());
  EXPECT_EQ(second.field->text(), kAddress);
  EXPECT_TRUE(second.button->interactable);  // the restored address went through ValidateInput
  EXPECT_EQ(second.engine.settings().GetInt("Profile.uploadedEmail", -1), 0);
}

TEST(NewsletterControllerTest, ThankYouLabelTurnsIntoTheTranslationWhenTheLanguageArrives) {
  NewsletterRig rig;
  rig.engine.settings().SetString("Profile.email", kAddress);
  rig.engine.settings().SetInt("Profile.uploadedEmail", 1);
  // Start and the frame hooks run before the routines' step of the frame in which the language
  // file arrives, so in that frame the label still shows the id.
  ASSERT_TRUE(rig.LanguageLoaded());
  EXPECT_EQ(rig.controller->state(), NewsletterState::Thanked);
  EXPECT_EQ(rig.label->text(), ids::kNewsletterThankYou);
  // The first frame after the load replaced the table, the label shows the translation.
  rig.Frame();
  EXPECT_EQ(rig.label->text(), kThankYouEnglish);
}

TEST(NewsletterControllerTest, AnIdMissingFromTheTableKeepsShowingTheId) {
  NewsletterRig rig({}, {}, [](NewsletterController& c) { c.thankYou = "id_not_in_any_file"; });
  rig.engine.settings().SetString("Profile.email", kAddress);
  rig.engine.settings().SetInt("Profile.uploadedEmail", 1);
  ASSERT_TRUE(rig.LanguageLoaded());
  for (int i = 0; i < 3; ++i) rig.Frame();
  EXPECT_EQ(rig.label->text(), "id_not_in_any_file");
  // The lookup is tried again every frame; the table reports the miss once.
  EXPECT_EQ(rig.engine.log().Count("Didn't find id \"id_not_in_any_file\""), 1);
}

// The pending request points at the controller; destroying it mid-upload must cancel it.
TEST(NewsletterControllerTest, DestroyingTheFormMidUploadCancelsTheRequest) {
  FormServer server(200, std::chrono::milliseconds(20000));
  ASSERT_TRUE(server.started);
  NewsletterRig rig({}, server.url());
  rig.Type(kAddress);
  rig.button->Press();
  ASSERT_TRUE(rig.controller->isSending());
  rig.Frame();
  // A tap from code while the first upload is pending starts no second one.
  rig.controller->OnSignUpButtonTapped();
  EXPECT_EQ(rig.http().PendingCount(), 1u);
  rig.engine.scene()->Destroy(rig.controller->object());
  rig.Frame();
  EXPECT_EQ(rig.http().PendingCount(), 0u);
  for (int i = 0; i < 10; ++i) rig.Frame();
  EXPECT_EQ(rig.engine.settings().GetInt("Profile.uploadedEmail", -1), -1);
  EXPECT_TRUE(rig.engine.crashReporter().reports().empty());
}

TEST(NewsletterControllerTest, InspectorListsTheFieldsAndCallsTheHandlers) {
  FormServer server(200);
  ASSERT_TRUE(server.started);
  NewsletterRig rig({}, server.url());
  rig.Frame();
  Inspector reader = Inspector::Reader(rig.engine.scene());
  rig.controller->Inspect(reader);
  const nlohmann::json& out = reader.out();
  for (const char* name : {"signUpButton", "inputField", "confirmationText", "onlyShowInEnglish", "url", "emailField",
                           "thankYou", "error", "emailKey", "emailUploadedKey", "clearData", "state", "isSending"}) {
    EXPECT_TRUE(out.contains(name)) << name;
  }
  EXPECT_EQ(out["emailField"], "entry.1321008068");
  EXPECT_EQ(out["emailKey"], "Profile.email");
  EXPECT_EQ(out["emailUploadedKey"], "Profile.uploadedEmail");
  EXPECT_EQ(out["onlyShowInEnglish"], true);
  EXPECT_EQ(out["clearData"], false);
  EXPECT_EQ(out["signUpButton"], "Newsletter/SignUp:Button");
  EXPECT_EQ(out["state"], "Form");

  // A scenario types without the change event and calls the handlers by name.
  rig.field->SetTextWithoutNotify("a@b.co");
  for (const char* handler : {"ValidateInput", "OnSignUpButtonTapped"}) {
    Inspector call = Inspector::Caller(rig.engine.scene(), handler, nlohmann::json::array());
    rig.controller->Inspect(call);
    EXPECT_TRUE(call.found()) << handler;
    EXPECT_TRUE(call.error().empty()) << call.error();
  }
  EXPECT_TRUE(rig.button->interactable);
  EXPECT_EQ(rig.controller->state(), NewsletterState::Sending);
  ASSERT_TRUE(rig.FramesUntil([&] { return !rig.controller->isSending(); }));
  EXPECT_EQ(rig.controller->state(), NewsletterState::Thanked);
}

}  // namespace
}  // namespace lull
