/*
 * Inverts the object's own active flag, read afresh at each call, so changes made elsewhere are
 * taken into account.
 */
#include "ui/toggle_active.h"

#include <nlohmann/json.hpp>

#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"

namespace lull {

void ToggleActive::Toggle() { object().SetActive(!object().activeSelf()); }

void ToggleActive::Inspect(Inspector& in) {
  in.Handler("Toggle", [this](const nlohmann::json&) { Toggle(); });
}

}  // namespace lull
