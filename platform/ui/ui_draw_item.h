// One thing the renderer draws for the UI, in the order of the list (later items on top).
// Plain data filled by UiSystem::BuildDrawList; the pointers are valid until the end of the frame.
// Geometry is the element's rect after rotation and scale, in screen pixels (origin bottom-left).
// Shape parameters are canvas units of the element's own rect (rectSize), so a renderer can
// evaluate the shape in the quad's texture space: local = uv × rectSize.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math/math_types.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text_anchor.h"

namespace lull {

class Graphic;
class Material;
class Text;
class Texture;

enum class UiDrawKind {
  Image,     // a procedural shape, optionally textured (also the caret of a focused input field)
  RawImage,  // a texture through an optional material, over uvRect
  Text       // lines of text laid out by the text element
};

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  const Graphic* graphic = nullptr;  // the element (null for the input caret)
  // Bottom-left, top-left, top-right, bottom-right corners of the rect, screen pixels. A rect with a
  // negative width or height comes out mirrored; draw it without face culling.
  Vec2 corners[4];
  Vec2 rectSize;            // the rect's width and height in canvas units (may be negative)
  float pixelsPerUnit = 1;  // canvas scale factor (screen pixels per canvas unit before element scale)
  Color color;              // colour × state tint, alpha × every enclosing group's alpha

  // Image
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 0;  // canvas units
  float thickness = 0;     // canvas units
  // Image and RawImage
  Texture* texture = nullptr;
  Material* material = nullptr;
  Rect uvRect{0, 0, 1, 1};

  // Text: text->Layout(wrapWidth) gives the lines (byte ranges into `string`, widths in canvas
  // units); rasterise each line with font->Handle(fontStyle, pixelSize) and place the block in the
  // rect by alignment (lines advance by layout.lineAdvance downward from the block's top).
  const lull::Text* text = nullptr;
  std::string_view string;
  const Font* font = nullptr;
  FontStyle fontStyle = FontStyle::Normal;
  int pixelSize = 0;  // fontSize × pixelsPerUnit, rounded
  TextAnchor alignment = TextAnchor::UpperLeft;
  float wrapWidth = 0;  // canvas units; 0 = no wrapping
  float lineSpacing = 1;
  uint32_t version = 0;       // changes with text, font, size, style, layout and colour
  uint32_t shapeVersion = 0;  // the same without colour: key a white glyph texture by it
};

}  // namespace lull
