/*
 * Reads the pixel size of whichever texture kind a TextureRef holds; an empty reference and a null
 * pointer of either kind both measure 0, so callers need no check.
 */
#include "platform/render/texture_ref.h"

#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace lull {

int TextureRefWidth(const TextureRef& t) {
  if (auto* p = std::get_if<Texture*>(&t); p && *p) return (*p)->width();
  if (auto* p = std::get_if<RenderTexture*>(&t); p && *p) return (*p)->width();
  return 0;
}

int TextureRefHeight(const TextureRef& t) {
  if (auto* p = std::get_if<Texture*>(&t); p && *p) return (*p)->height();
  if (auto* p = std::get_if<RenderTexture*>(&t); p && *p) return (*p)->height();
  return 0;
}

}  // namespace lull
