// The pause overlay's last line names the input that holds the pause: "Release Space to continue"
// while the Space key holds it (a desktop), "Lift your fingers to continue" while two fingers do.
// It keeps the words of the input that began the pause until the next one.
// Surface: PauseHint (label, pause, keyText, touchText).
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace lull {

struct PauseStatsState;
class UILocalizer;

class PauseHint : public Component {
  LULL_COMPONENT(PauseHint)
 public:
  UILocalizer* label = nullptr;                 // the hint's localized text; not owned
  const PauseStatsState* pause = nullptr;       // the overlay the hint is part of; set by the builder
  std::string keyText = "id_overlay_hint_key";  // string id while the Space key holds the pause
  std::string touchText = "id_overlay_hint";    // string id while fingers hold it

  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;
};

}  // namespace lull
