// The smoothing step of the pointer-following visuals: each frame an object covers dt ÷ smoothness
// of its remaining way (linear interpolation, factor clamped to [0, 1]).
// Surface: SmoothingFactor.
#pragma once

namespace lull {

// dt ÷ smoothness; a smoothness of 0 (or below) jumps to the target at once, paused or not.
constexpr float SmoothingFactor(float dt, float smoothness) { return smoothness > 0 ? dt / smoothness : 1.f; }

}  // namespace lull
