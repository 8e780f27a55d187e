// Turns what the camera on this object sees into the soft blob field of the screen: the camera
// renders (particles splatted additively) into a reduced-size high-dynamic-range render texture,
// and a UI raw image shows that texture through the "blob" material, which thresholds the
// accumulated density into a body and an edge and colours them with two colours of a gradient.
// The gradient position cycles while nobody touches and holds while a finger is down.
//
// Public surface (scene singleton, registered at activation):
//   Fields: shader, randomizeGradient, useGradient, gradient, gradientTexture, gradientSpeed,
//     gradientSpread, edgeThreshold, blobThreshold, blobScale, downsample, targetImage, gradIndex.
//   Read-only: camera(), texture(), material(), gradientColors(), gradientColor().
//   Operations: GradientEval(t), CreateResources(), SampleGradient(), DestroyResources().
//   Class-level: Instance().
//   Shader parameters: "_MainTex", "_Color", "_Bottom", "_Threshold", "_Scale".
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "effects/downsample.h"
#include "platform/math/math_types.h"
#include "platform/render/gradient.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"

namespace lull {

class Camera;
class Material;
class RawImage;
class RenderTexture;
class Shader;
class Texture;

class BlobRenderer : public Component, public SceneSingleton<BlobRenderer> {
  LULL_COMPONENT(BlobRenderer)
 public:
  static constexpr int kGradientSamples = 256;  // entries of the colour table sampled from `gradient`

  BlobRenderer();
  ~BlobRenderer() override;

  // ---- tuning values and scene references ----
  Shader* shader = nullptr;            // the material's shader; not owned (the ShaderLibrary keeps it)
  bool randomizeGradient = true;       // on activation, start at a random place in the gradient
  bool useGradient = true;             // colour table from `gradient` (true) or `gradientTexture`'s bottom row
  Gradient gradient;                   // colour keys over 0..1
  Texture* gradientTexture = nullptr;  // not owned; its bottom row (y = 0) is the table when !useGradient
  float gradientSpeed = 0;             // gradient positions per second of game time while nobody touches
  float gradientSpread = 0;            // gradient distance from the top colour to the bottom one, 0..1
  // Thresholds on the accumulated splat density the shader reads (the alpha of the render texture:
  // each particle adds (1 − r²)² × its alpha, so one lone opaque particle peaks at 1). The body
  // fills where the density passes blobThreshold; the edge is the rim between edgeThreshold and it.
  // A lone opaque particle shows a body out to 0.47 of its radius and a halo out to 0.64; two
  // neighbours melt into one body once their summed falloff between them passes 0.6.
  float edgeThreshold = 0.35f;
  float blobThreshold = 0.6f;
  // Steepness of both ramps: a density step of 1 ÷ blobScale goes from outside to fully inside.
  // The screen flow drives it every frame (40 focused on the menu page, 2 blurred on statistics).
  float blobScale = 40;
  Downsample downsample = Downsample::Quarter;
  RawImage* targetImage = nullptr;  // optional, not owned: shows the render texture through the material

  float gradIndex = 0;  // current position in the gradient, 0..1

  // ---- read-only state ----
  Camera* camera() const { return camera_; }
  RenderTexture* texture() const { return texture_.get(); }  // owned; null until made
  Material* material() const { return material_.get(); }     // owned; null until made
  std::span<const Color> gradientColors() const { return gradientColors_; }

  // The colour table at position t in [0, 1] (outside it, the nearest end): entries
  // floor((n − 1) t) and ceil((n − 1) t) blended linearly, alpha included. An empty table gives
  // transparent black.
  Color GradientEval(float t) const;
  // The colour halfway between the two material colours: GradientEval(w(gradIndex + spread / 2)),
  // where w(x) wraps values above 1 back by 1.
  Color gradientColor() const;

  // Finds the camera and makes or remakes the material (when missing or built from another shader)
  // and the render texture (when missing or of another size than the reduced screen), then makes
  // the camera render into it at its aspect ratio. A zero-sized reduced screen leaves the texture
  // and the camera as they are.
  void CreateResources();
  // Rebuilds the colour table: kGradientSamples samples of `gradient` at i ÷ 255, or the bottom row
  // of `gradientTexture` (one entry per pixel; without a texture the table is kept).
  void SampleGradient();
  // Frees the material and the render texture, first taking them back from the camera, the raw
  // image and the material parameters that refer to them.
  void DestroyResources();

  void OnActivate() override;
  void OnLateFrame() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  void DestroyMaterial();
  void DestroyTexture();

  Camera* camera_ = nullptr;
  std::unique_ptr<RenderTexture> texture_;
  std::unique_ptr<Material> material_;
  std::vector<Color> gradientColors_;
};

}  // namespace lull
