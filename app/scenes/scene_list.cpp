#include "app/scenes/scene_list.h"

#include "app/scenes/sandbox_scene.h"

namespace lull {

std::vector<SceneEntry> ProgramScenes() {
  return {
      {"sandbox", BuildSandboxScene},
  };
}

}  // namespace lull
