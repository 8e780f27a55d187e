/*
 * Exposes the group's four settings to the inspector under the names of their fields.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/inspector.h"

namespace lull {

void CanvasGroup::Inspect(Inspector& in) {
  in.Field("alpha", alpha);
  in.Field("interactable", interactable);
  in.Field("blocksRaycasts", blocksRaycasts);
  in.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace lull
