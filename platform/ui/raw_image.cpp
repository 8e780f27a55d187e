/*
 * Adds uvRect and whether a texture is set to Graphic's inspector output.
 */
#include "platform/ui/raw_image.h"

#include "platform/scene/inspector.h"

namespace lull {

void RawImage::Inspect(Inspector& in) {
  Graphic::Inspect(in);
  in.Property("uvRect", uvRect);
  in.Property("hasTexture", texture != nullptr);
}

}  // namespace lull
