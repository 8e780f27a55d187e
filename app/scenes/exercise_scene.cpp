#include "app/scenes/exercise_scene.h"

#include <filesystem>
#include <system_error>

#include "app/scenes/app_options.h"
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/newsletter_offer.h"
#include "app/string_ids.h"
#include "effects/blob_renderer.h"
#include "health/health_kit_mindfulness.h"
#include "newsletter/newsletter_controller.h"
#include "platform/net/file_url.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/input_field.h"
#include "ui/ui_flow.h"

namespace lull {

std::string ManualPath(const std::string& assetsRoot) {
  namespace fs = std::filesystem;
  if (assetsRoot.empty()) return {};
  std::error_code ec;
  const fs::path assets = fs::weakly_canonical(fs::path(assetsRoot), ec);
  if (ec) return {};
  for (const fs::path& cand :
       {assets.parent_path() / "README.md", assets.parent_path().parent_path() / "doc" / "lull" / "README.md"}) {
    if (!fs::is_regular_file(cand, ec)) continue;
    return cand.string();
  }
  return {};
}

std::string ManualUrl(const std::string& assetsRoot) {
  const std::string path = ManualPath(assetsRoot);
  return path.empty() ? std::string() : FileUrl(path);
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

  r.health->errorLabel = r.healthError;

  AddSensor(sensorObj, r);
  UIFlow& flow = AddFlow(r);
  AddInstructions(r);
  Bind(scene, b, flow, r);
}

}  // namespace lull
