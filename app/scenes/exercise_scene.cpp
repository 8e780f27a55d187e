#include "app/scenes/exercise_scene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/scenes/app_options.h"
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/newsletter_feedback.h"
#include "app/scenes/newsletter_offer.h"
#include "app/scenes/palette.h"
#include "localization/ui_localizer.h"
#include "platform/scene/scene_object.h"
#include "app/string_ids.h"
#include "effects/blob_renderer.h"
#include "health/health_kit_mindfulness.h"
#include "newsletter/newsletter_controller.h"
#include "platform/net/file_url.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "ui/ui_flow.h"

namespace lull {

namespace {

// The guide folders a shipped folder can have beside it, most likely first.
std::vector<std::filesystem::path> GuideFolders(const std::string& assetsRoot) {
  namespace fs = std::filesystem;
  if (assetsRoot.empty()) return {};
  std::error_code ec;
  // parent_path only cuts the path's text, so links and dots are resolved first; the weak form
  // also accepts a path whose end does not exist.
  const fs::path assets = fs::weakly_canonical(fs::path(assetsRoot), ec);
  if (ec) return {};
  // For example, /usr/share/lull/assets gives /usr/share/lull/guide, then
  // /usr/share/doc/lull/guide.
  return {assets.parent_path() / "guide", assets.parent_path().parent_path() / "doc" / "lull" / "guide"};
}

}  // namespace

std::string GuidePage(const std::string& languageFile) {
  // The language files' own names ("russian.xml"); anything else reads the English page.
  std::string base = languageFile.ends_with(".xml") ? languageFile.substr(0, languageFile.size() - 4) : "english";
  // Lowercase letters and underscores leave no room for a slash or a dot, so the name cannot lead
  // out of the guide folder. all_of is true for an empty range, so ".xml" needs the separate empty
  // check.
  const bool plain =
      !base.empty() && std::all_of(base.begin(), base.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
  return (plain ? base : std::string("english")) + ".html";
}

std::string ManualPath(const std::string& assetsRoot, const std::string& languageFile) {
  std::error_code ec;
  const std::string page = GuidePage(languageFile);
  // The folder counts before the language: an English page in the first folder wins over a
  // translated one in the second.
  for (const std::filesystem::path& folder : GuideFolders(assetsRoot)) {
    for (const std::string& name : {page, std::string("english.html")})
      if (std::filesystem::is_regular_file(folder / name, ec)) return (folder / name).string();
  }
  return {};
}

std::string ManualUrl(const std::string& assetsRoot, const std::string& languageFile) {
  const std::string path = ManualPath(assetsRoot, languageFile);
  return path.empty() ? std::string() : FileUrl(path);
}

std::vector<std::string> GuidePaths(const std::string& assetsRoot) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const std::filesystem::path& folder : GuideFolders(assetsRoot)) {
    if (!std::filesystem::is_directory(folder, ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec) && entry.path().extension() == ".html") out.push_back(entry.path().string());
    // One folder supplies the whole list; a folder without .html files lets the next one be tried.
    if (!out.empty()) break;
  }
  return out;
}

// The parts and their order: app/scenes/exercise/exercise_parts.h.
void BuildExerciseScene(Scene& scene) {
  using namespace exercise;
  Refs r;
  r.storeNotices = scene.engine().System<AppOptions>().storeNotices;
  UiBuilder b(scene);
  BuildServices(scene, r);
  BuildCameras(scene, r);
  BuildParticles(scene);
  BuildSound(scene, r);
  SceneObject& sensorObj = BuildCanvas(scene, b, r);

  r.particleCamera->object().GetComponent<BlobRenderer>()->targetImage = r.blobView;

  auto& news = r.email->object().parent()->AddComponent<NewsletterController>();
  news.signUpButton = r.signUpButton;
  news.inputField = r.email;
  news.confirmationText = r.confirmation;
  news.url = scene.engine().System<AppOptions>().newsletterUrl;
  news.thankYou = ids::kNewsletterThankYou;
  news.error = ids::kNewsletterError;
  r.newsletter = &news;
  auto& offer = news.object().AddComponent<NewsletterOffer>();
  offer.form = &news;
  offer.parts = r.newsletterParts;
  auto& feedback = news.object().AddComponent<NewsletterFeedback>();
  feedback.form = &news;
  // The label is found by position: it has to stay the button's first child and carry the
  // UILocalizer.
  feedback.buttonLabel = r.signUpButton->object().transform().GetChild(0)->object().GetComponent<UILocalizer>();
  feedback.hint = r.newsletterHint;
  feedback.signUpText = ids::kNewsletterSignUp;
  feedback.retryText = ids::kNewsletterRetry;
  feedback.hintText = ids::kNewsletterInvalid;
  feedback.okColor = palette::kPeach;
  feedback.failColor = palette::kFailText;

  r.health->errorLabel = r.healthError;

  AddSensor(sensorObj, r);
  UIFlow& flow = AddFlow(r);
  AddInstructions(r);
  // Bind takes the flow that AddFlow returns, so it has to follow that call.
  Bind(scene, b, flow, r);
}

}  // namespace lull
