// The blob shader as shipped: it declares the five parameters the renderer sets, and, drawn by the
// desktop backend over one particle splat, it fills the body with the gradient colour, rings it
// with a translucent halo and leaves the rest of the screen untouched. The drawing test needs a
// display (run under a virtual one on headless machines) and is skipped without one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/touch_sensor.h"
#include "effects/blob_renderer.h"
#include "effects_rig.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/shader_library.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa, X11 and fontconfig keep caches for the life of the process; they are not this code's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11\nleak:libxcb\nleak:libGLX\nleak:libGLdispatch\nleak:_dri.so\nleak:libLLVM\n"
         "leak:libgallium\nleak:libSDL2\nleak:libfontconfig\nleak:libdbus\nleak:libglapi\n";
}
#endif

namespace lull {
namespace {

// The GL driver keeps per-process allocations it never frees, in a module it unloads before the
// leak check could name it: what the window and renderer set-up allocates is not leak-checked.
struct DriverSetUp {
#if defined(__SANITIZE_ADDRESS__)
  DriverSetUp() { __lsan_disable(); }
  ~DriverSetUp() { __lsan_enable(); }
#endif
};

TEST(BlobShaderTest, DeclaresTheFiveParametersOfTheRenderer) {
  Engine engine(testing::WithAssets());
  engine.log().echoToStderr = false;
  Shader* s = engine.System<ShaderLibrary>().Find("blob");
  ASSERT_NE(s, nullptr) << "assets/shaders/blob.vert and blob.frag (LULL_ASSETS_DIR)";
  struct Want {
    const char* name;
    ShaderPropertyType type;
  };
  for (Want w : {Want{"_MainTex", ShaderPropertyType::Texture}, Want{"_Color", ShaderPropertyType::Vector},
                 Want{"_Bottom", ShaderPropertyType::Vector}, Want{"_Threshold", ShaderPropertyType::Vector},
                 Want{"_Scale", ShaderPropertyType::Float}}) {
    const ShaderProperty* p = s->FindProperty(w.name);
    ASSERT_NE(p, nullptr) << w.name;
    EXPECT_EQ(p->type, w.type) << w.name;
  }
  Material m(s);
  for (const char* n : {"_MainTex", "_Color", "_Bottom", "_Threshold", "_Scale"}) EXPECT_TRUE(m.HasProperty(n)) << n;
}

// One opaque particle of 4 world units (radius 2) at the centre of the view, 10 units in front of
// the blob camera, on a black screen; the gradient is one colour.
TEST(BlobShaderTest, OneSplatBecomesABodyInsideAHaloOnAnUntouchedScreen) {
  WindowOptions wo;
  wo.width = 270;
  wo.height = 480;
  wo.hidden = true;
  wo.vsync = false;
  std::string error;
  std::unique_ptr<SdlWindow> window;
  {
    [[maybe_unused]] DriverSetUp quiet;
    window = SdlWindow::Open(wo, error);
  }
  if (!window) GTEST_SKIP() << "no display: " << error;
  int w = 0, h = 0;
  window->DrawableSize(w, h);

  Engine engine(testing::WithAssets());
  engine.log().echoToStderr = false;
  engine.device().screenWidth = w;
  engine.device().screenHeight = h;
  std::unique_ptr<GlRenderer> renderer;
  {
    [[maybe_unused]] DriverSetUp quiet;
    renderer = GlRenderer::Create(engine, error);
  }
  ASSERT_NE(renderer, nullptr) << error;

  constexpr int kBlobLayer = 8;
  const Color kBlue{0.2f, 0.6f, 1, 1};
  Scene& scene = engine.CreateEmptyScene();
  scene.CreateObject("Touch Sensor").AddComponent<TouchSensor>();
  SceneObject& mainObj = scene.CreateObject("Main Camera");
  mainObj.tag = "MainCamera";
  auto& main = mainObj.AddComponent<Camera>();
  main.backgroundColor = Color::black();
  main.cullingMask = ~Camera::LayerBit(kBlobLayer);
  SceneObject& blobObj = scene.CreateObject("Blob Camera");
  blobObj.transform().localPosition = {0, 0, -10};
  auto& blobCam = blobObj.AddComponent<Camera>();
  blobCam.depth = -1;
  blobCam.cullingMask = Camera::LayerBit(kBlobLayer);
  blobCam.backgroundColor = Color::clear();
  auto& blob = blobObj.AddComponent<BlobRenderer>();
  blob.shader = engine.System<ShaderLibrary>().Find("blob");
  ASSERT_NE(blob.shader, nullptr);
  blob.randomizeGradient = false;
  blob.gradient = Gradient({{kBlue, 0}, {kBlue, 1}}, {{1, 0}, {1, 1}});

  SceneObject& field = scene.CreateObject("Particles");
  field.layer = kBlobLayer;
  auto& ps = field.AddComponent<ParticleSystem>();
  ps.emission.enabled = false;
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();
  SceneObject& view = scene.CreateObject("Blob View", &canvasObj);
  view.AddComponent<RectTransform>().Stretch();
  blob.targetImage = &view.AddComponent<RawImage>();
  engine.ActivateScene();

  Particle p;
  p.startSize = 4;
  p.remainingLifetime = p.startLifetime = 100;
  ps.SetParticles(std::span<const Particle>(&p, 1), 1);
  {
    [[maybe_unused]] DriverSetUp quiet;  // the first draw compiles the shaders inside the driver
    for (int i = 0; i < 2; ++i) {
      engine.input().BeginFrame();
      engine.Frame(1.f / 60);
      renderer->Render(engine, w, h);
    }
  }
  Screenshot shot;
  shot.Capture(w, h);
  for (const auto& line : engine.log().lines())
    EXPECT_EQ(line.line.find("does not build"), std::string::npos) << line.line;

  // The splat's radius in screen pixels: 2 units at a distance of 10 under a 60° vertical view.
  const float radius = 2 / (2 * 10 * std::tan(30 * 3.14159265f / 180)) * static_cast<float>(h);
  auto at = [&](float r) { return shot.Pixel(w / 2 + static_cast<int>(std::lround(r * radius)), h / 2); };
  auto brightness = [](Color c) { return c.r + c.g + c.b; };
  const float step = 2.5f / 255;  // dither and 8-bit rounding

  // Inside the body: b = (1 − r²)² ≥ 0.6 + 1/40 for r ≤ 0.45.
  for (float r : {0.f, 0.3f}) {
    Color c = at(r);
    EXPECT_NEAR(c.r, kBlue.r, step) << "body at r = " << r;
    EXPECT_NEAR(c.g, kBlue.g, step) << "body at r = " << r;
    EXPECT_NEAR(c.b, kBlue.b, step) << "body at r = " << r;
  }
  // The halo between the body (r ≈ 0.475) and the edge (r ≈ 0.64): lit, but less than the body.
  const Color halo = at(0.56f);
  EXPECT_GT(brightness(halo), 0.1f);
  EXPECT_LT(brightness(halo), brightness(kBlue) - 0.1f);
  // Outside the edge, and far away: the black screen as it was.
  for (float r : {0.75f, 1.2f}) EXPECT_LT(brightness(at(r)), 3 * step) << "outside at r = " << r;
  EXPECT_LT(brightness(shot.Pixel(3, 3)), 3 * step) << "a corner";
}

}  // namespace
}  // namespace lull
