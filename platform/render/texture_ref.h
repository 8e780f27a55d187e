// A non-owning reference to something a shader can sample: a texture with pixels, a camera's
// render texture, or nothing. Material parameters and UI raw images hold one.
//
// Public surface: TextureRef, TextureRefWidth(), TextureRefHeight(), IsSet().
#pragma once

#include <variant>

namespace lull {

class Texture;
class RenderTexture;

// The pointee is owned elsewhere and must outlive every reference to it (a component that destroys
// its render texture clears the references it handed out first).
using TextureRef = std::variant<std::monostate, Texture*, RenderTexture*>;

inline bool IsSet(const TextureRef& t) {
  return !std::holds_alternative<std::monostate>(t) &&
         !(std::holds_alternative<Texture*>(t) && !std::get<Texture*>(t)) &&
         !(std::holds_alternative<RenderTexture*>(t) && !std::get<RenderTexture*>(t));
}

// Pixel size of the referenced texture; 0 for nothing.
int TextureRefWidth(const TextureRef& t);
int TextureRefHeight(const TextureRef& t);

}  // namespace lull
