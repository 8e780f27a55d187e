// Tints a UI text or image on the same object with a darkened copy (× 0.3, opaque) of the blob
// renderer's middle gradient colour, so texts stay readable over the blob as its colours cycle.
//
// Public surface: text, image (found on activation).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class Image;
class Text;

class GradientTint : public Component {
  LULL_COMPONENT(GradientTint)
 public:
  static constexpr float kDarken = 0.3f;  // factor on every colour channel

  Text* text = nullptr;    // the text on this object, if any
  Image* image = nullptr;  // the image on this object, if any

  void OnActivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;
};

}  // namespace lull
