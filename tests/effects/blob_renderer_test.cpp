// The blob renderer: the gradient position and its wrapping, the colour table and its reads, the
// material parameters, and the render texture made, remade after a screen-size change, kept while
// the size stays and freed on teardown, with the camera attached and detached accordingly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "effects/blob_renderer.h"
#include "effects_rig.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resource.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_library.h"
#include "platform/render/texture.h"
#include "platform/scene/inspector.h"
#include "platform/ui/raw_image.h"

namespace lull {
namespace {

using testing::EffectsRig;

// A renderer on the blob camera, showing through a raw image; activation is left to the test so it
// can set fields first.
struct BlobRig : EffectsRig {
  // Builds the scene but does not start it. The camera and the renderer share one object, while
  // the raw image sits on a second object and is linked through targetImage. Fields a test changes
  // before Activate are therefore in place when the texture and the colour table are made.
  BlobRig() {
    SceneObject& cam = scene->CreateObject("Blob Camera");
    camera = &cam.AddComponent<Camera>();
    blob = &cam.AddComponent<BlobRenderer>();
    // With this on, activation would replace gradIndex with a draw from the engine generator and
    // the colour reads would start from a random position.
    blob->randomizeGradient = false;
    blob->shader = engine.System<ShaderLibrary>().Find("blob");
    image = &scene->CreateObject("Blob View").AddComponent<RawImage>();
    blob->targetImage = image;
  }
  // A gradient from black, opaque, at 0 to white at half alpha at 1: every channel tells the
  // position it was read at (colour t, alpha 1 − t ÷ 2).
  void UseGreyRamp() { blob->gradient = Gradient({{Color::black(), 0}, {Color::white(), 1}}, {{1, 0}, {0.5f, 1}}); }
  // These refer to components held by the scene. Once a test destroys one of them, its pointer
  // must no longer be followed.
  Camera* camera = nullptr;
  BlobRenderer* blob = nullptr;
  RawImage* image = nullptr;
};

// Marks a render texture, so a test can tell the same object from a new one at the same address.
struct Marker : GpuResource {};

// ---- the gradient position ----

struct WrapCase {
  // Positions run from 0 to 1 along the gradient. The expected value is start plus step, brought
  // back into that range.
  float start, step, expected;  // step: gradientSpeed × one frame
};

TEST(BlobRendererTest, GradientPositionAdvancesWhileNobodyTouchesAndStaysInsideTheGradient) {
  const WrapCase cases[] = {
      {0.99f, 0.02f, 0.01f},                          // past the end: back by one
      {0.30f, 0.20f, 0.50f},  {0.90f, 0.10f, 1.00f},  // exactly at the end stays there
      {0.01f, -0.02f, 0.99f},                         // a negative speed comes round from the start
      {0.50f, 2.25f, 0.75f},                          // more than a whole gradient in one frame
  };
  for (const WrapCase& c : cases) {
    BlobRig rig;
    // Dividing by the frame time cancels the renderer's multiplication by it, so a single frame
    // moves the position by exactly c.step.
    rig.blob->gradientSpeed = c.step / EffectsRig::kDt;
    rig.Activate();
    // Written after Activate, so the one frame that follows is the only movement added to the
    // start value.
    rig.blob->gradIndex = c.start;
    rig.Lift();
    EXPECT_NEAR(rig.blob->gradIndex, c.expected, 1e-5f) << c.start << " + " << c.step;
  }
}

// The position is held by the touch sensor's state rather than by the raw finger, so it stays put
// for a while after the lift. The speed is small enough that the frames which did move it can be
// bounded.
TEST(BlobRendererTest, GradientPositionHoldsWhileTouchingAndForTheLiftTimeout) {
  BlobRig rig;
  rig.blob->gradientSpeed = 0.06f;  // 0.001 per frame
  rig.Activate();
  rig.blob->gradIndex = 0.5f;
  rig.Move(EffectsRig::kGoodPace, 30);
  EXPECT_EQ(rig.blob->gradIndex, 0.5f) << "a finger is down";
  rig.Lift(55);
  EXPECT_EQ(rig.blob->gradIndex, 0.5f) << "within the 1 s lift timeout the sensor still counts a touch";
  // 65 frames after the lift are about 1.08 s, so the 1 s timeout ends within these ten. At 0.001
  // per frame they can add at most 0.01, which gives the upper bound of 0.5101 below with a little
  // room for rounding.
  rig.Lift(10);
  EXPECT_GT(rig.blob->gradIndex, 0.5f) << "the timeout has passed";
  EXPECT_LT(rig.blob->gradIndex, 0.5f + 0.0101f);
}

TEST(BlobRendererTest, GradientPositionHoldsWhenTheApplicationIsNotPlaying) {
  BlobRig rig;
  rig.blob->gradientSpeed = 0.6f;
  // If the position did move, ten frames at 0.01 each would bring it to 0.35, far from the exact
  // 0.25 expected.
  rig.engine.device().isPlaying = false;
  rig.Activate();
  rig.blob->gradIndex = 0.25f;
  rig.Lift(10);
  EXPECT_EQ(rig.blob->gradIndex, 0.25f);
}

TEST(BlobRendererTest, ActivationStartsAtARandomPositionFromTheEngineGenerator) {
  BlobRig rig;
  rig.blob->randomizeGradient = true;
  Random same;  // the engine's default seed
  // Drawn from a separate generator, so the engine's own stream is not advanced. The exact match
  // holds only while the renderer's draw is the first one taken from the engine generator; an
  // earlier draw by another component would break it.
  const float expected = same.value();
  rig.Activate();
  EXPECT_EQ(rig.blob->gradIndex, expected);
}

// ---- the colour table ----

TEST(BlobRendererTest, TableSamplesTheGradientAtEveryEntryFromStartToEnd) {
  // Entry i holds the colour at i ÷ 255, so entry 51 is the colour at 0.2. Dividing by the table
  // size of 256 instead would leave the last entry short of the gradient's end.
  BlobRig rig;
  rig.UseGreyRamp();
  rig.Activate();
  auto table = rig.blob->gradientColors();
  ASSERT_EQ(table.size(), 256u);
  EXPECT_EQ(table.front(), rig.blob->gradient.Evaluate(0));
  EXPECT_EQ(table[51], rig.blob->gradient.Evaluate(51.f / 255));
  EXPECT_EQ(table.back(), rig.blob->gradient.Evaluate(1)) << "entry 255 is the colour at 1";
}

TEST(BlobRendererTest, TableIsSampledOnlyOnActivation) {
  BlobRig rig;
  rig.UseGreyRamp();
  rig.Activate();
  // A new gradient set after activation does not reach the table: its last entry stays white at
  // half alpha instead of turning to opaque red.
  rig.blob->gradient = Gradient({{Color::red(), 0}, {Color::red(), 1}}, {{1, 0}, {1, 1}});
  rig.Lift(3);
  EXPECT_EQ(rig.blob->gradientColors().back(), Color(1, 1, 1, 0.5f)) << "still the grey ramp";
}

// A 256 × 2 texture whose bottom row is black everywhere except entry 128 (white) and entry 255
// (blue), under a red row that must not be read.
std::unique_ptr<Texture> TableTexture(int width) {
  auto t = std::make_unique<Texture>(width, 2);
  for (int x = 0; x < width; ++x) {
    // Row 0 is the bottom row. It starts fully transparent, and the callers then paint the entries
    // they need.
    t->SetPixel(x, 0, Color::clear());
    t->SetPixel(x, 1, Color::red());
  }
  return t;
}

// A position t is read at x = t × (entries − 1), and the two entries around x are mixed by its
// fraction. With 256 entries, t = 0.5 gives x = 127.5, half of transparent entry 127 and half of
// white entry 128, hence 0.5 in each channel.
TEST(BlobRendererTest, EvalBlendsTheTwoNeighbouringEntriesAlphaIncluded) {
  BlobRig rig;
  auto tex = TableTexture(256);
  tex->SetPixel(128, 0, Color::white());
  tex->SetPixel(255, 0, {0, 0, 1, 1});
  rig.blob->useGradient = false;
  rig.blob->gradientTexture = tex.get();
  rig.Activate();
  ASSERT_EQ(rig.blob->gradientColors().size(), 256u);

  struct Case {
    float t;
    Color expected;
    const char* what;
  };
  const Case cases[] = {
      {0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, "x = 127.5: entries 127 and 128 equally"},
      {128.f / 255, Color::white(), "exactly on entry 128"},
      {1.f, {0, 0, 1, 1}, "the last entry"},
      {0.f, Color::clear(), "the first entry"},
      {2.f, {0, 0, 1, 1}, "beyond the end reads the end"},
      {-1.f, Color::clear(), "before the start reads the start"},
      {std::numeric_limits<float>::quiet_NaN(), Color::clear(), "NaN reads the start"},
  };
  // The out-of-range and NaN positions matter because x becomes a table index: converting NaN to
  // an integer is undefined in C++, so it has to be dealt with before the conversion.
  for (const Case& c : cases) {
    Color got = rig.blob->GradientEval(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.what;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.what;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.what;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.what;
  }
}

TEST(BlobRendererTest, TextureTableHasOneEntryPerPixelOfTheBottomRow) {
  BlobRig rig;
  auto tex = TableTexture(3);
  tex->SetPixel(1, 0, Color::white());
  rig.blob->useGradient = false;
  rig.blob->gradientTexture = tex.get();
  rig.Activate();
  // The table takes its length from the texture's width, so the scale in GradientEval must come
  // from the table's size and not from a fixed 255.
  ASSERT_EQ(rig.blob->gradientColors().size(), 3u);
  // x = 2 × 0.25 = 0.5: halfway between entries 0 and 1.
  EXPECT_NEAR(rig.blob->GradientEval(0.25f).g, 0.5f, 1e-6f);
  EXPECT_EQ(rig.blob->GradientEval(0.25f).r, rig.blob->GradientEval(0.25f).g) << "the red row above is not read";
}

// With useGradient off and no texture there is nothing to sample. Activation then leaves the
// initial table of 256 fully transparent entries, so GradientEval still has entries to read.
TEST(BlobRendererTest, WithoutAGradientTextureTheTableStaysAsItWas) {
  BlobRig rig;
  rig.blob->useGradient = false;
  rig.Activate();
  ASSERT_EQ(rig.blob->gradientColors().size(), 256u);
  EXPECT_EQ(rig.blob->GradientEval(0.7f), Color::clear());
}

// ---- the material ----

TEST(BlobRendererTest, MaterialColoursAreReadAroundTheGradientPosition) {
  // The ramp is linear, so mixing neighbouring table entries gives back the position itself as the
  // red value. That lets the test read positions out of colours: a bottom position of 0.3 shows as
  // red 0.3 and alpha 1 − 0.15 = 0.85.
  BlobRig rig;
  rig.UseGreyRamp();
  rig.blob->gradientSpread = 0.5f;
  rig.Activate();
  rig.blob->gradIndex = 0.8f;
  rig.Lift();
  const Material& m = *rig.blob->material();
  // Read positions: "_Color" at 0.8, "_Bottom" at w(0.8 + 0.5) = 0.3, the middle at w(0.8 + 0.25) = 0.05.
  const Color top = m.GetColor("_Color"), bottom = m.GetColor("_Bottom"), middle = rig.blob->gradientColor();
  EXPECT_NEAR(top.r, 0.8f, 1e-5f);
  EXPECT_NEAR(bottom.r, 0.3f, 1e-5f);
  EXPECT_NEAR(bottom.a, 1 - 0.3f / 2, 1e-5f);
  EXPECT_NEAR(middle.r, 0.05f, 1e-5f);
  EXPECT_NEAR(middle.a, 1 - 0.05f / 2, 1e-5f);
}

TEST(BlobRendererTest, ThresholdParametersMakeTwoRampsOfSteepnessBlobScale) {
  // The shader computes density × _Scale + _Threshold. At scale 40 the first offset is −24, so
  // density 0.6 gives 0 and 0.6 + 1 ÷ 40 = 0.625 gives 25 − 24 = 1. At scale 2 the offset is −1.2
  // and the ramp needs a density step of 0.5.
  BlobRig rig;
  rig.blob->blobThreshold = 0.6f;
  rig.blob->edgeThreshold = 0.35f;
  rig.Activate();
  for (float scale : {40.f, 2.f}) {
    // Changed on a running renderer: one frame is enough for both parameters to follow, without
    // another activation.
    rig.blob->blobScale = scale;
    rig.Lift();
    const Material& m = *rig.blob->material();
    const Vec4 th = m.GetVector("_Threshold");
    const float s = m.GetFloat("_Scale");
    EXPECT_EQ(s, scale);
    EXPECT_EQ(th, Vec4(-0.6f * scale, -0.35f * scale, 0, 0));
    // The shader's ramps: 0 at each threshold, 1 a density step of 1 ÷ blobScale above it.
    EXPECT_NEAR(0.6f * s + th.x, 0, 1e-5f);
    EXPECT_NEAR((0.6f + 1 / scale) * s + th.x, 1, 1e-5f);
    EXPECT_NEAR(0.35f * s + th.y, 0, 1e-5f);
  }
}

TEST(BlobRendererTest, RawImageShowsTheRenderTextureThroughTheMaterial) {
  BlobRig rig;
  Texture own(4, 4);
  rig.image->texture = &own;
  rig.Activate();
  EXPECT_EQ(rig.image->material, nullptr) << "handed over in the late frame";
  rig.Lift();
  ASSERT_NE(rig.blob->material(), nullptr);
  EXPECT_EQ(rig.image->material, rig.blob->material());
  EXPECT_EQ(rig.image->texture, nullptr) << "its own texture would be bound in place of the render texture";
  TextureRef main = rig.blob->material()->GetTexture("_MainTex");
  // Checked first because std::get throws when the variant holds another alternative.
  ASSERT_TRUE(std::holds_alternative<RenderTexture*>(main));
  EXPECT_EQ(std::get<RenderTexture*>(main), rig.blob->texture());
  EXPECT_EQ(rig.blob->material()->shader(), rig.blob->shader);
}

TEST(BlobRendererTest, AnotherShaderRemakesTheMaterial) {
  BlobRig rig;
  rig.Activate();
  rig.Lift();
  Shader& other =
      rig.engine.System<ShaderLibrary>().Add("other", "void main() {}", "uniform float _Scale; void main() {}");
  // The renderer compares its shader with the material's during the frame. The raw image has to be
  // given the new material in that same frame, or it would keep pointing at the old one.
  rig.blob->shader = &other;
  rig.Lift();
  EXPECT_EQ(rig.blob->material()->shader(), &other);
  EXPECT_EQ(rig.image->material, rig.blob->material());
  rig.blob->shader = nullptr;
  rig.Lift();
  EXPECT_EQ(rig.blob->material()->shader(), &other) << "an unset shader keeps the material";
}

// ---- the render texture ----

struct SizeCase {
  // The screen size and reduction go in; w and h are the texture size expected from them.
  int screenW, screenH;
  Downsample downsample;
  int w, h;
};

TEST(BlobRendererTest, RenderTextureIsTheReducedScreenWithDepthAndOneHalfFloatChannel) {
  const SizeCase cases[] = {
      {1080, 1920, Downsample::Quarter, 270, 480},
      {1080, 1920, Downsample::Half, 540, 960},
      {1080, 1920, Downsample::Full, 1080, 1920},
      {1083, 1922, Downsample::Quarter, 270, 480},  // divided as integers, toward zero
      {1083, 1923, Downsample::Half, 541, 961},
  };
  for (const SizeCase& c : cases) {
    BlobRig rig;
    // The screen size and the reduction must be set before Activate, since activation already
    // makes the texture and the checks run without a frame in between.
    rig.engine.device().screenWidth = c.screenW;
    rig.engine.device().screenHeight = c.screenH;
    rig.blob->downsample = c.downsample;
    rig.Activate();
    const RenderTexture* t = rig.blob->texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), c.w) << c.screenW << " x " << c.screenH;
    EXPECT_EQ(t->height(), c.h) << c.screenW << " x " << c.screenH;
    EXPECT_EQ(t->depthBits(), 24);
    EXPECT_EQ(t->format(), RenderTextureFormat::RHalf);
    EXPECT_EQ(rig.camera->targetTexture, t);
    // The aspect comes from the reduced size after rounding, such as 541 ÷ 961, and not from the
    // screen's own 1083 ÷ 1923.
    EXPECT_FLOAT_EQ(rig.camera->aspect(), static_cast<float>(c.w) / static_cast<float>(c.h));
  }
}

// Sets neither screen size nor reduction, so it pins the defaults the other tests count on: 1080 ÷
// 4 = 270, 1920 ÷ 4 = 480, and 270 ÷ 480 = 0.5625.
TEST(BlobRendererTest, QuarterOfAPortraitPhoneScreen) {
  BlobRig rig;
  rig.Activate();
  EXPECT_EQ(rig.blob->texture()->width(), 270);
  EXPECT_EQ(rig.blob->texture()->height(), 480);
  EXPECT_FLOAT_EQ(rig.camera->aspect(), 0.5625f);
}

TEST(BlobRendererTest, ScreenSizeChangeRemakesTheTextureInTheNextLateFrame) {
  BlobRig rig;
  rig.Activate();
  rig.Lift();
  RenderTexture* before = rig.blob->texture();
  // The marker travels with the texture object: it is still there after frames at the same size
  // and absent from a fresh texture. Comparing addresses could not tell, as a new object may reuse
  // the old one's memory.
  before->gpu.Set(std::make_unique<Marker>());

  rig.Lift(2);
  EXPECT_NE(dynamic_cast<Marker*>(rig.blob->texture()->gpu.get()), nullptr) << "same size: the same texture";

  rig.engine.device().screenWidth = 1920;
  rig.engine.device().screenHeight = 1080;
  rig.Lift();
  RenderTexture* after = rig.blob->texture();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->gpu.get(), nullptr) << "a new texture";
  EXPECT_EQ(after->width(), 480);
  EXPECT_EQ(after->height(), 270);
  EXPECT_EQ(rig.camera->targetTexture, after);
  EXPECT_FLOAT_EQ(rig.camera->aspect(), 480.f / 270);
  // The material holds a pointer to the texture, so a remake has to rebind it along with the
  // camera's target.
  EXPECT_EQ(std::get<RenderTexture*>(rig.blob->material()->GetTexture("_MainTex")), after);
}

// One side reaching zero is enough to refuse the remake, although the height would still be 480.
// The 270 × 480 texture and its aspect remain in use until a usable size arrives.
TEST(BlobRendererTest, ZeroSizedReducedScreenLeavesTextureAndCameraAsTheyWere) {
  BlobRig rig;
  rig.Activate();
  rig.blob->texture()->gpu.Set(std::make_unique<Marker>());
  rig.engine.device().screenWidth = 3;  // 3 ÷ 4 = 0
  rig.Lift();
  ASSERT_NE(rig.blob->texture(), nullptr);
  EXPECT_NE(dynamic_cast<Marker*>(rig.blob->texture()->gpu.get()), nullptr);
  EXPECT_EQ(rig.camera->targetTexture, rig.blob->texture());
  EXPECT_FLOAT_EQ(rig.camera->aspect(), 0.5625f);
}

TEST(BlobRendererTest, WithoutACameraTheTextureIsStillMade) {
  // Uses the plain rig, so the renderer's object has no camera and no raw image is linked. Texture
  // and material must not depend on either.
  EffectsRig rig;
  auto& blob = rig.scene->CreateObject("No Camera").AddComponent<BlobRenderer>();
  rig.Activate();
  rig.Lift();
  ASSERT_NE(blob.texture(), nullptr);
  EXPECT_EQ(blob.camera(), nullptr);
  EXPECT_NE(blob.material(), nullptr);
}

TEST(BlobRendererTest, TeardownTakesBackAndFreesWhatItMade) {
  BlobRig rig;
  rig.Activate();
  rig.Lift();
  ASSERT_EQ(BlobRenderer::Instance(), rig.blob);
  // Only the renderer component is destroyed. The camera on the same object lives on, which is why
  // its target can be checked after the frame.
  rig.scene->Destroy(*rig.blob);
  rig.Lift();
  EXPECT_EQ(rig.camera->targetTexture, nullptr) << "the camera renders to the screen again";
  EXPECT_EQ(rig.image->material, nullptr);
  EXPECT_EQ(BlobRenderer::Instance(), nullptr);
}

TEST(BlobRendererTest, DestroyResourcesDetachesAndCreateResourcesRemakes) {
  BlobRig rig;
  rig.Activate();
  rig.Lift();
  rig.blob->DestroyResources();
  EXPECT_EQ(rig.blob->texture(), nullptr);
  EXPECT_EQ(rig.blob->material(), nullptr);
  EXPECT_EQ(rig.camera->targetTexture, nullptr);
  EXPECT_EQ(rig.image->material, nullptr);
  // Nothing is recreated by hand here: the next frame finds the texture and the material gone,
  // makes both again and reattaches them to the camera and the raw image.
  rig.Lift();
  ASSERT_NE(rig.blob->texture(), nullptr);
  EXPECT_EQ(rig.camera->targetTexture, rig.blob->texture());
  EXPECT_EQ(rig.image->material, rig.blob->material());
}

// ---- singleton and inspection ----

TEST(BlobRendererTest, InstanceIsTheLastActivated) {
  BlobRig rig;
  rig.Activate();
  EXPECT_EQ(BlobRenderer::Instance(), rig.blob);
  auto& second = rig.scene->CreateObject("Second").AddComponent<BlobRenderer>();
  // The second renderer joins a scene that is already running and has taken over as the instance
  // by the end of this frame.
  rig.Lift();
  EXPECT_EQ(BlobRenderer::Instance(), &second);
}

TEST(BlobRendererTest, InspectListsTheFieldsAndSetsGradientAndDownsample) {
  BlobRig rig;
  rig.Activate();
  // A Reader collects the fields into JSON, while a Writer changes just the one field it names and
  // reports through found() and error(). The same Inspect method serves both.
  Inspector r = Inspector::Reader(rig.scene);
  rig.blob->Inspect(r);
  for (const char* name : {"shader", "randomizeGradient", "useGradient", "gradient", "gradientTexture", "gradientSpeed",
                           "gradientSpread", "edgeThreshold", "blobThreshold", "blobScale", "downsample", "targetImage",
                           "camera", "texture", "material", "gradIndex", "gradientColors", "gradientColor"})
    EXPECT_TRUE(r.out().contains(name)) << name;
  EXPECT_EQ(r.out().at("downsample"), "Quarter");
  EXPECT_EQ(r.out().at("texture"), nlohmann::json::array({270, 480}));
  EXPECT_EQ(r.out().at("gradientColors").size(), 256u);

  nlohmann::json g = {{"mode", "Blend"},
                      {"colorKeys", {{{"color", {1, 0, 0}}, {"time", 0}}, {{"color", {0, 0, 1}}, {"time", 1}}}},
                      {"alphaKeys", {{{"alpha", 1}, {"time", 0}}}}};
  Inspector w = Inspector::Writer(rig.scene, "gradient", g);
  rig.blob->Inspect(w);
  EXPECT_TRUE(w.found());
  EXPECT_EQ(w.error(), "");
  // The single alpha key at time 0 holds over the whole gradient, so the blue end is opaque.
  EXPECT_EQ(rig.blob->gradient.Evaluate(1), Color(0, 0, 1, 1));
  Inspector back = Inspector::Reader(rig.scene);
  rig.blob->Inspect(back);
  // Reading back must give the same keys in the same form, with colours as three numbers. Whole
  // numbers and floats compare by value in this JSON library, so 1 and 1.0 match.
  EXPECT_EQ(back.out().at("gradient"), g);

  // A gradient without colour keys is refused as a whole, before the current one is altered, so
  // the red start written above remains.
  Inspector bad = Inspector::Writer(rig.scene, "gradient", nlohmann::json{{"colorKeys", nlohmann::json::array()}});
  rig.blob->Inspect(bad);
  EXPECT_NE(bad.error(), "");
  EXPECT_EQ(rig.blob->gradient.Evaluate(0), Color(1, 0, 0, 1)) << "a refused value leaves the gradient";

  // Enum fields are written by name, in the same form the Reader returned for "Quarter".
  Inspector d = Inspector::Writer(rig.scene, "downsample", "Half");
  rig.blob->Inspect(d);
  EXPECT_EQ(rig.blob->downsample, Downsample::Half);
}

}  // namespace
}  // namespace lull
