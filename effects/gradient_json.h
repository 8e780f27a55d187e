// Colour gradients as JSON, so a gradient is a field a scene or scenario can read and set:
// {"mode": "Blend" | "Fixed", "colorKeys": [{"color": [r, g, b], "time": t}, ...],
//  "alphaKeys": [{"alpha": a, "time": t}, ...]}.
// Surface: to_json, from_json (found by argument-dependent lookup for lull::Gradient).
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lull {

class Gradient;

void to_json(nlohmann::json& j, const Gradient& g);
// Throws std::invalid_argument (the inspector reports it as the field's error) for key lists that
// are missing, empty or longer than Gradient::kMaxKeys, leaving the gradient unchanged.
void from_json(const nlohmann::json& j, Gradient& g);

}  // namespace lull
