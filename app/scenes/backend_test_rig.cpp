/*
 * Keeps a render texture and a material in step with the screen and the public fields. Activation
 * and each late frame go through EnsureResources, which makes what is missing or has the wrong
 * size; the frame then pushes the current colours and thresholds and links texture, material and
 * image. The camera, image and material hold plain pointers to what the rig owns, so those links
 * are cut before anything is freed.
 */
#include "app/scenes/backend_test_rig.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <cstdio>

namespace lull {

BackendTestRig::BackendTestRig() = default;
// Defined here, where Material and RenderTexture are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
BackendTestRig::~BackendTestRig() = default;

void BackendTestRig::EnsureResources() {
  camera_ = GetComponent<Camera>();
  if (!material_) material_ = std::make_unique<Material>(engine().System<ShaderLibrary>().Find("test_blob"));
  int w = engine().device().screenWidth / 4, h = engine().device().screenHeight / 4;
  // A side under 4 pixels divides to 0; the existing texture is then kept. A 720x1280 screen gives
  // 180x320.
  if (w <= 0 || h <= 0) return;
  if (!texture_ || texture_->width() != w || texture_->height() != h) {
    // The assignment below frees the old texture, so camera and material must let go of it first.
    if (camera_ && camera_->targetTexture == texture_.get()) camera_->targetTexture = nullptr;
    if (material_) material_->SetTexture("_MainTex", static_cast<RenderTexture*>(nullptr));
    texture_ = std::make_unique<RenderTexture>(w, h, 24, RenderTextureFormat::DefaultHDR);
  }
  if (camera_) {
    camera_->targetTexture = texture_.get();
    camera_->SetAspect(static_cast<float>(w) / static_cast<float>(h));
  }
}

void BackendTestRig::OnActivate() { EnsureResources(); }

void BackendTestRig::OnLateFrame() {
  EnsureResources();
  int seconds = static_cast<int>(engine().time().unscaledTime());
  // shownSeconds_ starts at -1, so second 0 is written too; after that the text changes only when
  // the whole second does.
  if (clock && seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    char buf[32];
    std::snprintf(buf, sizeof buf, "Running %d s", seconds);
    clock->SetText(buf);
  }
  if (pointerMarker) {
    const Input& in = engine().input();
    pointerMarker->SetEnabled(in.pointerHeld());
    RectTransform* rt = pointerMarker->rectTransform();
    Canvas* c = pointerMarker->canvas();
    if (rt && c && in.pointerHeld()) rt->SetAnchoredPosition(c->ScreenToCanvas(in.pointerPosition().xy()));
  }
  if (!material_) return;
  material_->SetColor("_Color", bodyColor);
  material_->SetColor("_Bottom", rimColor);
  // Density times scale plus this offset equals (density - threshold) times scale, which crosses
  // zero at the threshold. The defaults give -7.2 for the body and -2.1 for the rim.
  material_->SetVector("_Threshold", {-bodyThreshold * scale, -rimThreshold * scale, 0, 0});
  material_->SetFloat("_Scale", scale);
  if (!texture_) return;
  material_->SetTexture("_MainTex", texture_.get());
  if (targetImage) targetImage->material = material_.get();
}

void BackendTestRig::OnTeardown() {
  // Clears the link only if it still points to this rig's material, leaving one set by other code
  // alone.
  if (targetImage && targetImage->material == material_.get()) targetImage->material = nullptr;
  if (camera_ && camera_->targetTexture == texture_.get()) camera_->targetTexture = nullptr;
  material_.reset();
  texture_.reset();
}

void BackendTestRig::Inspect(Inspector& in) {
  in.Field("bodyColor", bodyColor);
  in.Field("rimColor", rimColor);
  in.Field("bodyThreshold", bodyThreshold);
  in.Field("rimThreshold", rimThreshold);
  in.Field("scale", scale);
}

}  // namespace lull
