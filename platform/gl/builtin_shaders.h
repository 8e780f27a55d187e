// GLSL sources of the backend's own programs, without a version line (GlslSource puts the
// backend's first): the UI (every procedural shape as a signed distance, text from the glyph
// atlas, textured quads), the default particle splat, the default lit mesh and the default unlit
// line. Materials bring their own shaders; these draw what has none.
//
// Vertex inputs of the UI program (its own vertex buffer, see UiVertex in quad_batcher.h):
// 0 position (screen pixels), 1 uv, 2 colour, 4 local (canvas units from the rect centre),
// 5 shape (half width, half height, corner radius, thickness; canvas units), 6 kind (UiShapeKind).
//
// Public surface: BuiltinShaders (UiVertex, UiFragment, ParticleVertex, ParticleFragment, ParticleDensityFragment,
// MeshVertex, MeshFragment, LineVertex, LineFragment), UiShapeKind.
#pragma once

namespace lull {

// What the UI fragment shader does with one quad; stored as a float vertex attribute.
enum class UiShapeKind {
  Rect = 0,
  RoundedRect = 1,
  Ellipse = 2,
  Ring = 3,
  Arrow = 4,
  Text = 5,  // coverage from the atlas's red channel, tinted by the vertex colour
};
// Added to a shape kind: the shape also multiplies the bound RGBA texture.
inline constexpr float kUiTexturedFlag = 8;

struct BuiltinShaders {
  static const char* UiVertex();
  static const char* UiFragment();
  static const char* ParticleVertex();
  static const char* ParticleFragment();
  // The same splat into a single-channel target: white, so additive blending adds its coverage
  // (alpha) to red.
  static const char* ParticleDensityFragment();
  static const char* MeshVertex();
  static const char* MeshFragment();
  static const char* LineVertex();
  static const char* LineFragment();
};

}  // namespace lull
