/*
 * Converts an instruction step to and from JSON under the same seven keys, so a written step can
 * be read back.
 */
#include "ui/instruction.h"

#include <nlohmann/json.hpp>

#include "platform/scene/inspector.h"

namespace lull {

void to_json(nlohmann::json& j, const Instruction& s) {
  j = nlohmann::json{{"text", s.text},
                     {"minSize", ReportFloat(s.minSize)},
                     {"maxSize", ReportFloat(s.maxSize)},
                     {"showCircle", s.showCircle},
                     {"forceWhite", s.forceWhite},
                     {"followTouch", s.followTouch},
                     {"hasBeenShown", s.hasBeenShown}};
}

void from_json(const nlohmann::json& j, Instruction& s) {
  // Supplies the fallbacks: a missing key resets its member to the default instead of keeping what
  // s held. A key present with an incompatible type makes value() throw.
  const Instruction d;
  s.text = j.value("text", d.text);
  s.minSize = j.value("minSize", d.minSize);
  s.maxSize = j.value("maxSize", d.maxSize);
  s.showCircle = j.value("showCircle", d.showCircle);
  s.forceWhite = j.value("forceWhite", d.forceWhite);
  s.followTouch = j.value("followTouch", d.followTouch);
  s.hasBeenShown = j.value("hasBeenShown", d.hasBeenShown);
}

}  // namespace lull
