/*
 * Looks up the blob renderer anew each frame and writes its darkened middle colour to whichever of
 * the text and image was found on activation.
 */
#include "effects/gradient_tint.h"

#include "effects/blob_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/scene/wiring.h"

namespace lull {

void GradientTint::OnActivate() {
  text = GetComponent<Text>();
  image = GetComponent<Image>();
}

void GradientTint::OnFrame() {
  const BlobRenderer* blob = engine().singletons().Get<BlobRenderer>();
  // Without a blob renderer the text and image keep their last colour.
  if (!blob) return;
  // A channel of 0.8 becomes 0.24.
  const Color c = blob->gradientColor() * kDarken;
  // Opaque whatever the gradient's alpha.
  const Color tint{c.r, c.g, c.b, 1};
  if (text) text->SetColor(tint);
  if (image) image->SetColor(tint);
}

void GradientTint::Inspect(Inspector& in) {
  in.Field("text", text);
  in.Field("image", image);
}

void GradientTint::Needs(Wiring& w) const { w.Need<BlobRenderer>("BlobRenderer"); }

}  // namespace lull
