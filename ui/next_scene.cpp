#include "ui/next_scene.h"

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"

namespace lull {

void NextScene::OnNextScene() {
  Engine& e = engine();
  const int n = e.buildSceneCount();
  if (n == 0) return;
  // A scene outside the build (index −1: built by hand, or reached by name) counts as standing
  // before the first.
  const int current = object().scene().buildIndex();
  const int next = ((current + 1) % n + n) % n;
  e.LoadScene(next);
}

void NextScene::Inspect(Inspector& in) {
  in.Handler("OnNextScene", [this](const nlohmann::json&) { OnNextScene(); });
}

}  // namespace lull
