/*
 * Pairs each scene's name with its builder function and turns a name into a number in one of two
 * numberings. Both lookups scan the list they are given, and the wider one asks the narrower one
 * first.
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
  constexpr bool kByNameOnly = false;
  return {
      {"exercise", BuildExerciseScene},
      {"float", BuildFloatScene},
      {"rhythm", BuildRhythmScene},
      {"sandbox", BuildSandboxScene, kByNameOnly},
      {"backend_test", BuildBackendTestScene, kByNameOnly},
      {"session_test", BuildSessionTestScene, kByNameOnly},
  };
}

int BuildSceneIndex(const std::vector<SceneEntry>& scenes, std::string_view name) {
  int index = 0;
  for (const SceneEntry& s : scenes) {
    if (!s.inBuild) continue;
    if (s.name == name) return index;
    ++index;
  }
  return -1;
}

int ListSceneIndex(const std::vector<SceneEntry>& scenes, std::string_view name) {
  // With this program's list, "session_test" is not found here, so counting starts at 3, after the
  // build's scenes; "sandbox" takes 3, "backend_test" 4 and "session_test" 5.
  if (int index = BuildSceneIndex(scenes, name); index >= 0) return index;
  int index = 0;
  for (const SceneEntry& s : scenes) index += s.inBuild ? 1 : 0;
  for (const SceneEntry& s : scenes) {
    if (s.inBuild) continue;
    if (s.name == name) return index;
    ++index;
  }
  return -1;
}

}  // namespace lull
