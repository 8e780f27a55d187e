// The backend test scene's stand-in for the blob renderer: owns a quarter-screen HDR render
// texture that its camera renders the particles into, and a material of the "test_blob" shader that
// shows it on a full-screen raw image. Remakes the texture when the screen size changes.
// Also writes the whole seconds of unscaled time into a clock text, so long runs keep re-rasterising
// one changing text, and moves a marker to the pointer while it is held (scripted input shows).
// Surface: targetImage, clock, pointerMarker, bodyColor, rimColor, bodyThreshold, rimThreshold,
// scale (fields), texture(), material().
#pragma once

#include <memory>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Camera;
class Material;
class RawImage;
class Text;
class Image;
class RenderTexture;

class BackendTestRig : public Component {
  LULL_COMPONENT(BackendTestRig)
 public:
  BackendTestRig();
  ~BackendTestRig() override;

  RawImage* targetImage = nullptr;  // shows the texture through the material; not owned
  Text* clock = nullptr;            // "Running 12 s", once per second; not owned, may be null
  Image* pointerMarker = nullptr;   // shown at the held pointer; not owned, may be null
  Color bodyColor{0.92f, 0.30f, 0.62f, 1};
  Color rimColor{0.35f, 0.80f, 0.95f, 1};
  float bodyThreshold = 1.2f;  // density (summed splat alpha) where the body starts
  float rimThreshold = 0.35f;  // density where the rim starts
  float scale = 6;             // steepness of both ramps, per unit of density

  RenderTexture* texture() const { return texture_.get(); }
  Material* material() const { return material_.get(); }

  void OnActivate() override;
  void OnLateFrame() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 private:
  void EnsureResources();

  Camera* camera_ = nullptr;
  std::unique_ptr<RenderTexture> texture_;
  std::unique_ptr<Material> material_;
  int shownSeconds_ = -1;
};

}  // namespace lull
