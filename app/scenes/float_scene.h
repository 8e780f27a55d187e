// "float": the floating body. A warm sphere hangs below a translucent water surface; every finger
// that touches the screen holds it by a spring rope (the touch plane is world z = 0, where the body
// floats), the ropes creak when pulled at the wrong pace and snap, bubbles rise while the body moves,
// and the ambience deepens as it sinks. The camera eases closer while a finger is down.
//
// Layout, world units: surface at height 0, body starting at (0, -4, 0), depth limit -11; the camera
// at (0, -5.5, -18) looking along +z, zooming to z = -14.5 while pressed.
#pragma once

namespace lull {

class Scene;
void BuildFloatScene(Scene& scene);

}  // namespace lull
