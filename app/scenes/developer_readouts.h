// The developer's readouts (the frame-rate meter's text) are off unless asked for: shown from the
// start with `--show-fps`, and switched on and off with F3. The meter itself keeps measuring either
// way (the touch sensor sizes its speed window from it); only the group that holds its text is
// faded out. Developer controls (the rhythm scene's tuning panel) sit on objects that are active
// only while the readouts show, so a user never meets them.
// Surface: DeveloperReadouts (group, shownAlpha, show, tools; Toggle(), showing()).
#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace lull {

class CanvasGroup;

class DeveloperReadouts : public Component {
  LULL_COMPONENT(DeveloperReadouts)
 public:
  CanvasGroup* group = nullptr;     // the readouts; not owned
  float shownAlpha = 1;             // the group's opacity while shown, 0..1
  bool show = false;                // shown at activation (the scene sets it from --show-fps)
  std::vector<SceneObject*> tools;  // active exactly while the readouts show; not owned

  // Shows hidden readouts and hides shown ones (bound to F3).
  void Toggle();
  bool showing() const { return show; }

  void OnActivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;

 private:
  void Apply();
};

}  // namespace lull
