// The program's scenes; the desktop program and the simulator run the same list. The build is
// exactly `exercise`, `float` and `rhythm`, in that order: what "Next exercise" cycles through and
// what `--scene` offers. The engine's and the tests' own scenes follow, outside the build, for
// `lull sim` and the tests to reach by name.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/engine.h"

namespace lull {

std::vector<SceneEntry> ProgramScenes();

// The build index of the scene named `name` among `scenes`; −1 when no scene of the build has
// that name (scenes outside the build included).
int BuildSceneIndex(const std::vector<SceneEntry>& scenes, std::string_view name);

// The position of the scene named `name` in the engine's list once `scenes` is set on it (the
// build's scenes first, then the others in their order), in the build or not; −1 when none has that
// name. A scenario file names scenes this way: the tests drive the engine's own scenes too.
int ListSceneIndex(const std::vector<SceneEntry>& scenes, std::string_view name);

}  // namespace lull
