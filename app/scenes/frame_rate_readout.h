// The frame-rate meter every scene with a touch sensor needs, with its readout in the top-left
// corner of the canvas: "Readouts" (a group that DeveloperReadouts shows or hides) holding "FPS"
// (the meter and the text it writes). Hidden unless the program was started with --show-fps; F3
// switches it.
// Surface: AddFrameRateReadout.
#pragma once

namespace lull {

class FPSCounter;
class SceneObject;
class UiBuilder;

FPSCounter& AddFrameRateReadout(UiBuilder& ui, SceneObject& canvas);

}  // namespace lull
