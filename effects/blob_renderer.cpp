#include "effects/blob_renderer.h"

#include <algorithm>
#include <cmath>

#include "core/touch_sensor.h"
#include "effects/gradient_json.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/raw_image.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {

// Positions past the end of the gradient come round to its start: w(x) = x − 1 for x > 1.
float Wrap(float x) { return x > 1 ? x - 1 : x; }

}  // namespace

BlobRenderer::BlobRenderer() : gradientColors_(kGradientSamples, Color{}) {}

BlobRenderer::~BlobRenderer() = default;

// ---- colour table ----

Color BlobRenderer::GradientEval(float t) const {
  const size_t n = gradientColors_.size();
  if (n == 0) return {};
  // NaN and positions outside [0, 1] read the nearest end instead of memory beyond the table.
  t = std::isnan(t) ? 0.f : (t < 0 ? 0.f : (t > 1 ? 1.f : t));
  const float x = static_cast<float>(n - 1) * t;
  const float fa = std::floor(x);
  const size_t a = static_cast<size_t>(fa);
  const size_t b = std::min(static_cast<size_t>(std::ceil(x)), n - 1);
  const float f = x - fa;
  const Color& ca = gradientColors_[a];
  const Color& cb = gradientColors_[b];
  return ca + (cb - ca) * f;
}

Color BlobRenderer::gradientColor() const { return GradientEval(Wrap(gradIndex + gradientSpread * 0.5f)); }

void BlobRenderer::SampleGradient() {
  if (!useGradient) {
    if (!gradientTexture) return;
    const int w = gradientTexture->width();
    gradientColors_.resize(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) gradientColors_[static_cast<size_t>(x)] = gradientTexture->GetPixel(x, 0);
    return;
  }
  gradientColors_.resize(kGradientSamples);
  for (int i = 0; i < kGradientSamples; ++i)
    gradientColors_[static_cast<size_t>(i)] = gradient.Evaluate(static_cast<float>(i) / (kGradientSamples - 1));
}

// ---- resources ----

void BlobRenderer::CreateResources() {
  camera_ = GetComponent<Camera>();

  if (!material_ || (shader && material_->shader() != shader)) {
    DestroyMaterial();
    material_ = std::make_unique<Material>(shader);
    material_->name = "Blob";
  }

  const Device& d = engine().device();
  const int w = DownsampledSize(d.screenWidth, downsample);
  const int h = DownsampledSize(d.screenHeight, downsample);
  if (w == 0 || h == 0) return;

  if (!texture_ || texture_->width() != w || texture_->height() != h) {
    DestroyTexture();
    // One channel: the blob shader reads only the density.
    texture_ = std::make_unique<RenderTexture>(w, h, 24, RenderTextureFormat::RHalf);
    texture_->Create();
  }
  if (camera_) {
    camera_->targetTexture = texture_.get();
    camera_->SetAspect(static_cast<float>(w) / static_cast<float>(h));
  }
}

void BlobRenderer::DestroyMaterial() {
  if (!material_) return;
  if (targetImage && targetImage->material == material_.get()) targetImage->material = nullptr;
  material_.reset();
}

void BlobRenderer::DestroyTexture() {
  if (!texture_) return;
  // Everything this component handed the texture to lets go of it first.
  if (camera_ && camera_->targetTexture == texture_.get()) camera_->targetTexture = nullptr;
  if (material_) {
    TextureRef main = material_->GetTexture("_MainTex");
    if (auto* const* rt = std::get_if<RenderTexture*>(&main); rt && *rt == texture_.get())
      material_->SetTexture("_MainTex", nullptr);
  }
  texture_.reset();
}

void BlobRenderer::DestroyResources() {
  DestroyMaterial();
  DestroyTexture();
}

// ---- hooks ----

void BlobRenderer::OnActivate() {
  engine().singletons().Register(*this);
  CreateResources();
  SampleGradient();
  if (randomizeGradient) gradIndex = engine().random().value();
}

void BlobRenderer::OnLateFrame() {
  Engine& e = engine();
  CreateResources();

  // The colours drift only while nobody touches (and for the sensor's lift timeout after a lift
  // they hold, since the sensor still counts that as touching).
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (e.device().isPlaying && !(sensor && sensor->isTouching())) {
    gradIndex += gradientSpeed * e.time().deltaTime();
    if (gradIndex > 1) gradIndex -= 1;
    // A step of more than a whole gradient per frame, or a negative speed, still lands in [0, 1].
    if (gradIndex > 1 || gradIndex < 0) gradIndex -= std::floor(gradIndex);
  }

  if (!material_) return;
  material_->SetColor("_Color", GradientEval(gradIndex));
  material_->SetColor("_Bottom", GradientEval(Wrap(gradIndex + gradientSpread)));
  material_->SetVector("_Threshold", Vec4(-blobThreshold * blobScale, -edgeThreshold * blobScale, 0, 0));
  material_->SetFloat("_Scale", blobScale);

  if (!texture_) return;
  material_->SetTexture("_MainTex", texture_.get());
  if (targetImage) {
    targetImage->material = material_.get();
    // The material carries the render texture as "_MainTex"; a texture of the image's own would
    // be bound in its place.
    targetImage->texture = nullptr;
  }
}

void BlobRenderer::OnTeardown() {
  DestroyResources();
  engine().singletons().Unregister(*this);
}

void BlobRenderer::Inspect(Inspector& in) {
  in.Field("shader", shader);
  in.Field("randomizeGradient", randomizeGradient);
  in.Field("useGradient", useGradient);
  in.Field("gradient", gradient);
  in.Field("gradientTexture", gradientTexture);
  in.Field("gradientSpeed", gradientSpeed);
  in.Field("gradientSpread", gradientSpread);
  in.Field("edgeThreshold", edgeThreshold);
  in.Field("blobThreshold", blobThreshold);
  in.Field("blobScale", blobScale);
  in.EnumField("downsample", downsample, {"Full", "Half", "Quarter"});
  in.Field("targetImage", targetImage);
  in.Property("camera", camera_);
  in.Property("texture", texture_ ? nlohmann::json::array({texture_->width(), texture_->height()}) : nlohmann::json());
  in.Property("material", material_ ? nlohmann::json(material_->name) : nlohmann::json());
  in.Field("gradIndex", gradIndex);
  in.Property("gradientColors", gradientColors_);
  in.Property("gradientColor", gradientColor());
  in.Handler("CreateResources", [this](const nlohmann::json&) { CreateResources(); });
  in.Handler("SampleGradient", [this](const nlohmann::json&) { SampleGradient(); });
  in.Handler("DestroyResources", [this](const nlohmann::json&) { DestroyResources(); });
}

void BlobRenderer::Needs(Wiring& w) const { w.Need<TouchSensor>("TouchSensor"); }

}  // namespace lull
