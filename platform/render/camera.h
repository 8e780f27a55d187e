// A perspective camera as math: projection, aspect, background colour, culling layers and an optional
// target render texture. Screen points are in the pixels of what the camera renders into (the target
// texture's, else the screen's), origin bottom-left; the camera looks along its object's forward (+z).
#pragma once

#include <cstdint>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class RenderTexture;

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
  uint32_t cullingMask = 0xffffffffu;  // bit n set: objects on layer n are drawn
  RenderTexture* targetTexture = nullptr;  // not owned

  // Width ÷ height; follows the target (or screen) until set explicitly.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }

  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  // The ray from the camera through a screen point (x, y in target pixels; z ignored).
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  // A world point in target pixels (x, y) and camera-space depth along the view axis (z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  float aspect_ = 0;
};

}  // namespace lull
