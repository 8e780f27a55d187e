// "rhythm": the pace tester. Slow strokes down the screen with short pauses between them are judged
// into a goodness that lifts the night-blue background, raises the ambient loop (whose pitch leans
// with a too-fast or too-slow pace), lights a turning halo and sprinkles warm sparks at the finger;
// a hint says "slower" or "keep moving". A tuning panel (shown by a button) holds sliders for the
// touch sensor's speed band and lift timeout, a switch for the guide dot and the tilt readout.
//
// Layout, canvas units (1136 high): how-to text along the top, the halo in the middle, the hint
// below it, the tuning and next-scene buttons at the bottom; the panel is a 440-wide card in the
// middle, so everything fits the narrowest screen (9:21, 487 units wide).
#pragma once

namespace lull {

class Scene;
void BuildRhythmScene(Scene& scene);

}  // namespace lull
