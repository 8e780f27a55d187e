// "sandbox": a small scene of the engine's own pieces (a camera, the frame-rate meter), kept for
// trying the simulator and the backends without the exercise.
#pragma once

namespace lull {

class Scene;
void BuildSandboxScene(Scene& scene);

}  // namespace lull
