/*
 * Returns a fresh table pairing each scene name with the function that fills it; no scene is built
 * here, since the entries hold the functions without calling them.
 */
#include "app/scenes/scene_list.h"

#include "app/scenes/backend_test_scene.h"
#include "app/scenes/exercise_scene.h"
#include "app/scenes/float_scene.h"
#include "app/scenes/rhythm_scene.h"
#include "app/scenes/sandbox_scene.h"
#include "app/scenes/session_test_scene.h"

namespace lull {

std::vector<SceneEntry> ProgramScenes() {
  return {
      {"exercise", BuildExerciseScene},
      {"float", BuildFloatScene},
      {"rhythm", BuildRhythmScene},
      {"sandbox", BuildSandboxScene},
      {"backend_test", BuildBackendTestScene},
      {"session_test", BuildSessionTestScene},
  };
}

}  // namespace lull
