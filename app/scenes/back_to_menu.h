// The way back from the float and rhythm scenes: the back key (Escape on the desktop, the phone's
// and the browser's back gesture, which the backends deliver as Escape) loads the exercise, which
// opens on its menu page.
// Surface: BackToMenu (menuScene; handler OnBack).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class BackToMenu : public Component {
  LULL_COMPONENT(BackToMenu)
 public:
  int menuScene = 0;  // build index of the scene whose menu the back key returns to

  // Loads `menuScene` at the end of the frame.
  void OnBack();

  void OnFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
