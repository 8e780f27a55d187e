// The program's scenes in build order; the desktop program and the simulator run the same list.
#pragma once

#include <vector>

#include "platform/scene/engine.h"

namespace lull {

std::vector<SceneEntry> ProgramScenes();

}  // namespace lull
