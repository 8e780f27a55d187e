/*
 * Carries one flag, show, to the tool objects and the text group through Apply(); a bare write to
 * show changes neither until that next runs.
 */
#include "app/scenes/developer_readouts.h"

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace lull {

void DeveloperReadouts::Toggle() {
  show = !show;
  Apply();
}

void DeveloperReadouts::Apply() {
  for (SceneObject* o : tools)
    if (o) o->SetActive(show);
  // Without a group, the tools above have still been switched.
  if (!group) return;
  group->alpha = show ? shownAlpha : 0;
  group->blocksRaycasts = false;  // a readout never takes a touch from what lies beneath it
}

// Tools that were built active go inactive here when show starts out false.
void DeveloperReadouts::OnActivate() { Apply(); }

void DeveloperReadouts::OnFrame() {
  if (engine().input().GetKeyDown(Key::F3)) Toggle();
}

void DeveloperReadouts::Inspect(Inspector& in) {
  in.Field("group", group);
  in.Field("shownAlpha", shownAlpha);
  in.Field("show", show);
  in.Handler("Toggle", [this](const nlohmann::json&) { Toggle(); });
}

}  // namespace lull
