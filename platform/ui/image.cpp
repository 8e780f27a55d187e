/*
 * Exposes the shape settings to the inspector, after the fields of the base graphic.
 */
#include "platform/ui/image.h"

#include "platform/scene/inspector.h"

namespace lull {

void Image::Inspect(Inspector& in) {
  Graphic::Inspect(in);
  // The names follow the order of the ImageShape enumerators.
  in.EnumField("shape", shape, {"Rect", "RoundedRect", "Circle", "Ring", "Arrow"});
  in.Field("cornerRadius", cornerRadius);
  in.Field("thickness", thickness);
}

}  // namespace lull
