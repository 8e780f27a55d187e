// One step of the guided instructions: a string id shown while the particle size lies in a range,
// with its style (guide dot and ring, bright text, text floating near the finger). A plain record
// the scene fills in; `hasBeenShown` is the run-time mark of a step already passed.
// Surface: text, minSize, maxSize, showCircle, forceWhite, followTouch, hasBeenShown; to_json /
// from_json (a scene may give only some members).
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lull {

struct Instruction {
  std::string text;           // string id of the instruction text
  float minSize = 0;          // lower end of the size range (inclusive), size units
  float maxSize = 0;          // upper end of the size range (inclusive), size units
  bool showCircle = false;    // the step shows the guide dot and ring
  bool forceWhite = false;    // drawn in the flow's bright text colour instead of the hint colour
  bool followTouch = false;   // floats near the finger instead of resting at the origin
  bool hasBeenShown = false;  // passed: skipped until the marks are reset
};

void to_json(nlohmann::json& j, const Instruction& s);
void from_json(const nlohmann::json& j, Instruction& s);

}  // namespace lull
