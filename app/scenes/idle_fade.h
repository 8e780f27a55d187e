// Fades a text out once nobody has touched the screen for a moment, and back in with the next touch.
// The rhythm scene's pace hint keeps the last word of its tester ("A little slower") after the
// finger is lifted; on the idle screen that word would stay for good.
// Surface: IdleFade (text, idleDelay, fadeTime; visibility()).
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Text;

class IdleFade : public Component {
  LULL_COMPONENT(IdleFade)
 public:
  Text* text = nullptr;    // not owned; its colour's alpha is scaled by the visibility
  float idleDelay = 1.5f;  // seconds of game time without a touch before the fade begins
  float fadeTime = 1;      // seconds for a full fade out or in

  // 0 (faded out) to 1 (the text's own alpha).
  float visibility() const { return visibility_; }

  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  Color base_;  // the text's colour at activation
  float visibility_ = 1;
  float lastTouch_ = -1e9f;  // game time of the last frame with a touch
};

}  // namespace lull
