// "session_test": the touch session core on its own, for the simulator's session scenarios. A
// canvas holds the touch sensor with its result and statistics texts; beside it the frame-rate
// meter, the string table, the mindful-session export and a main camera. Until the real screen
// flow, pause overlay and progress emitter exist, small test-only stand-ins (SessionTestFlow,
// SessionTestPause, SessionTestEmission, in the source file) drive the shared members they own.
#pragma once

namespace lull {

class Scene;
void BuildSessionTestScene(Scene& scene);

}  // namespace lull
