// A camera as math: perspective (or orthographic) projection, aspect, background colour, culling
// layers and an optional target render texture. Screen points are in the pixels of what the camera
// renders into (the target texture's, else the screen's), origin bottom-left; the camera looks
// along its object's forward (+z), with +y up and +x to the right on screen.
// The renderer draws the active cameras in increasing `depth` (equal depths in registration order),
// each into its target texture or, without one, onto the screen; each draws only objects whose
// layer bit is set in its cullingMask.
//
// Public surface: CameraClearFlags, Camera (fieldOfView, nearClipPlane, farClipPlane, depth,
// backgroundColor, clearFlags, cullingMask, targetTexture, orthographic, orthographicSize, aspect,
// SetAspect, ResetAspect, pixelWidth, pixelHeight, projectionMatrix, worldToCameraMatrix,
// ScreenPointToRay, WorldToScreenPoint, WorldToViewportPoint, LayerBit, Draws, SortByDepth).
#pragma once

#include <cstdint>
#include <span>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class RenderTexture;
class SceneObject;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
  LULL_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras render in increasing depth
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  uint32_t cullingMask = 0xffffffffu;      // bit n set: objects on layer n are drawn
  RenderTexture* targetTexture = nullptr;  // not owned; its owner detaches it before destroying it
  bool orthographic = false;
  float orthographicSize = 5;  // orthographic: half the view height, world units

  // Width ÷ height; follows the target (or screen) until set explicitly.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }

  int pixelWidth() const;
  int pixelHeight() const;

  // Camera space to clip space. Camera space looks along +z (left-handed, unlike OpenGL's −z);
  // z = near maps to clip depth −1 and z = far to +1, so the backend keeps glDepthRange 0..1 and
  // draws front faces clockwise as seen in camera space, or flips z in its own matrix.
  Matrix4x4 projectionMatrix() const;
  // World to camera space: the inverse of the object's position and rotation (scale ignored).
  Matrix4x4 worldToCameraMatrix() const;
  // The ray from the camera through a screen point (x, y in target pixels; z ignored).
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  // A point in screen pixels rescaled to the pixels of the target texture (unchanged without one);
  // z passes through.
  Vec3 ScreenToTargetPixels(Vec3 screenPoint) const;
  // A world point in target pixels (x, y) and camera-space depth along the view axis (z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // x, y from 0 to 1 across the view, z as above.
  Vec3 WorldToViewportPoint(Vec3 world) const;

  // The cullingMask bit of a layer (0..31; others give 0).
  static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  // Whether this camera draws objects on `layer`, and whether it draws `o`.
  bool Draws(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }
  bool Draws(const SceneObject& o) const;
  // Orders cameras for rendering: increasing depth, equal depths keep their order. No allocation.
  static void SortByDepth(std::span<Camera*> cameras);

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  float aspect_ = 0;
};

}  // namespace lull
