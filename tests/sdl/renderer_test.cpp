// The desktop renderer on the real GL pipeline (Mesa under Xvfb in CI): the backend_test scene in a
// hidden window, its pixels read back and compared with what the scene puts where. A broken stage
// (particles into the render texture, the material on the raw image, shapes, text, group opacity,
// the 3D view's handedness) shows as a wrong colour at a known place. Without any display the
// tests skip; under xvfb-run they run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenes/backend_test_rig.h"
#include "app/scenes/backend_test_scene.h"
#include "app/scenes/scene_list.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"
#include "platform/sdl/desktop_runner.h"
#include "platform/gl/screenshot.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/testing/gl_driver_scope.h"
#include "tests/testing/scratch_dir.h"

// Mesa, X11 and fontconfig keep caches for the life of the process; they are not this code's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11\nleak:libxcb\nleak:libGLX\nleak:libGLdispatch\nleak:_dri.so\nleak:libLLVM\n"
         "leak:libgallium\nleak:libSDL2\nleak:libfontconfig\nleak:libdbus\nleak:libglapi\n";
}

namespace lull {
namespace {

using L = BackendTestLayout;

// Draws one overlay label, as the frame-rate readout does.
class OverlayProbe : public Component {
  LULL_COMPONENT(OverlayProbe)
 public:
  void OnOverlay() override {
    engine().overlay().color = {1, 1, 1, 1};
    engine().overlay().DrawLabel({10, 300, 220, 30}, "Overlay 60 FPS");
  }
};

class RendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;
  static constexpr float kDt = 1.f / 60;

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      GTEST_SKIP() << "no display to open a window on (run the tests under xvfb-run)";
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  // A new engine on the backend test scene, with a new window and renderer.
  void Start(const std::filesystem::path& programCache = {}) {
    EngineServices services;
    const char* assets = std::getenv("LULL_ASSETS_DIR");
    services.assetsRoot = assets ? assets : "assets";
    engine = std::make_unique<Engine>(std::move(services));
    engine->log().echoToStderr = false;
    ASSERT_NO_FATAL_FAILURE(OpenRunner(programCache));
    engine->SetSceneList(ProgramScenes());
    int index = engine->SceneIndex("backend_test");
    ASSERT_GE(index, 0);
    engine->LoadSceneNow(index);
  }
  // A hidden window of kWidth × kHeight with its renderer, attached to the engine.
  void OpenRunner(const std::filesystem::path& programCache = {}) {
    WindowOptions w;
    w.width = kWidth;
    w.height = kHeight;
    w.hidden = true;
    w.vsync = false;
    std::string error;
    bool attached = false;
    {
      DriverScope driver;
      runner = DesktopRunner::Open(w, error);
      attached = runner && runner->Attach(*engine, error, programCache);
    }
    ASSERT_TRUE(attached) << error;
  }
  void CloseRunner() {
    DriverScope driver;
    runner.reset();
  }
  void TearDown() override {
    CloseRunner();  // the context goes before the scene's textures, as in the program
    engine.reset();
  }

  using DriverScope = testing::GlDriverScope;

  // n frames; the last one is drawn but not swapped, so its pixels can be read.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (i > 0) runner->Swap();
      runner->Step(*engine, kDt);
    }
  }
  void Capture() { shot.Capture(engine->device().screenWidth, engine->device().screenHeight); }
  // A screen point (pixels, origin bottom-left) of the last capture.
  Color At(Vec2 p) const { return shot.Pixel(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y)); }
  Vec2 Ui(Vec2 canvasUnits) const { return canvas()->CanvasToScreen(canvasUnits); }
  Canvas* canvas() const { return engine->scene()->FindComponent<Canvas>(); }
  Camera& MainCamera() const { return *engine->mainCamera(); }
  const RenderStats& stats() const { return runner->renderer().stats(); }

  static ::testing::AssertionResult Near(Color got, Color want, float tol = 0.05f) {
    float d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<DesktopRunner> runner;
  Screenshot shot;
};

TEST_F(RendererTest, BackendSceneShowsEveryStageWhereTheSceneputsIt) {
  Frames(60);
  Capture();
  ASSERT_EQ(shot.width(), kWidth);
  ASSERT_EQ(shot.height(), kHeight);
  const BackendTestRig* rig = engine->scene()->FindComponent<BackendTestRig>();
  ASSERT_NE(rig, nullptr);

  // Particles splatted into the render texture, thresholded by the test material on the raw image.
  EXPECT_TRUE(Near(At({kWidth / 2.f, kHeight / 2.f}), rig->bodyColor)) << "blob body at the screen centre";
  EXPECT_TRUE(Near(At({4, kHeight / 2.f}), L::kBackground)) << "no blob at the left edge";

  // Shapes: filled where they are, background where the shape's outline cuts its rect.
  EXPECT_TRUE(Near(At(Ui(L::kRoundedRect)), L::kRed)) << "rounded rect";
  Vec2 corner = L::kRoundedRect + (L::kRoundedRectSize * 0.5f - Vec2{L::kCornerRadius, L::kCornerRadius} * 0.2f);
  EXPECT_TRUE(Near(At(Ui(corner)), L::kBackground)) << "rounded-off corner";
  EXPECT_TRUE(Near(At(Ui(L::kCircle)), L::kGreen)) << "circle";
  EXPECT_TRUE(Near(At(Ui(L::kCircle + L::kCircleSize * 0.45f)), L::kBackground)) << "circle's bounding-box corner";
  EXPECT_TRUE(Near(At(Ui(L::kRing)), L::kBackground)) << "ring's hole";
  Vec2 onRing = L::kRing + Vec2{L::kRingSize.x * 0.5f - L::kRingThickness * 0.5f, 0};
  EXPECT_TRUE(Near(At(Ui(onRing)), L::kBlue)) << "ring";

  // Smooth edges: across the circle's right edge the green rises through in-between values.
  Vec2 edge = Ui(L::kCircle + Vec2{L::kCircleSize.x * 0.5f, 0});
  int between = 0;
  for (int dx = -3; dx <= 3; ++dx) {
    float g = At({edge.x + static_cast<float>(dx), edge.y}).g;
    between += g > L::kBackground.g + 0.08f && g < L::kGreen.g - 0.08f ? 1 : 0;
  }
  EXPECT_GE(between, 1) << "a hard edge: no pixel between background and green";

  // The group at half opacity blends its white bar halfway into the background.
  EXPECT_TRUE(Near(At(Ui(L::kFullBar)), {1, 1, 1, 1})) << "full bar";
  Color half{0.5f + 0.5f * L::kBackground.r, 0.5f + 0.5f * L::kBackground.g, 0.5f + 0.5f * L::kBackground.b, 1};
  EXPECT_TRUE(Near(At(Ui(L::kHalfBar)), half, 0.03f)) << "half-opacity group";

  // Text: each line's rect has glyph ink (near-white pixels) and background between the glyphs.
  for (Vec2 line : {L::kLatin, L::kCyrillic, L::kCjk}) {
    Vec2 lo = Ui(line - L::kTextSize * 0.5f), hi = Ui(line + L::kTextSize * 0.5f);
    int ink = 0, clear = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
        Color c = At({static_cast<float>(x), static_cast<float>(y)});
        ink += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f ? 1 : 0;
        clear += Near(c, L::kBackground, 0.02f) ? 1 : 0;
      }
    EXPECT_GT(ink, 60) << "text at canvas y " << line.y;
    EXPECT_GT(clear, ink) << "text at canvas y " << line.y;
  }

  // The 3D view is left-handed, looking along +z: +x is right, +y is up on the screen.
  Vec3 sphere = MainCamera().WorldToScreenPoint(L::kSphere);
  ASSERT_GT(sphere.x, kWidth / 2.f);
  ASSERT_GT(sphere.y, kHeight / 2.f);
  Color lit = At(sphere.xy());
  EXPECT_FALSE(Near(lit, L::kBackground, 0.1f)) << "sphere";
  EXPECT_GT(lit.r, lit.b) << "the sphere is orange";
  EXPECT_TRUE(Near(At({kWidth - sphere.x, sphere.y}), L::kBackground)) << "nothing at the sphere's mirror image";
  Vec3 rope = MainCamera().WorldToScreenPoint((L::kLineFrom + L::kLineTo) * 0.5f);
  Color ropeColor = At(rope.xy());
  EXPECT_GT(ropeColor.g, 0.6f) << "line";
  EXPECT_TRUE(Near(At({rope.x, rope.y - 12}), L::kBackground)) << "the line is thin";
}

TEST_F(RendererTest, SteadyFramesUploadNothingAndDrawCallsStayBounded) {
  BackendTestRig* rig = engine->scene()->FindComponent<BackendTestRig>();
  Text* clock = rig->clock;
  rig->clock = nullptr;  // no text changes unless this test makes them
  Frames(10);
  EXPECT_EQ(stats().textureUploads, 0);
  EXPECT_EQ(stats().cameras, 2);
  EXPECT_GT(stats().particles, 0);
  const int calls = stats().drawCalls;
  EXPECT_GT(calls, 0);
  EXPECT_LE(calls, 8);
  EXPECT_EQ(engine->System<RendererRegistry>().stats().drawCalls, calls) << "published to the engine";

  // Forty more shapes and texts land in the batch that is already there: no new draw calls.
  SceneObject* canvasObj = engine->scene()->Find("Canvas");
  ASSERT_NE(canvasObj, nullptr);
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = engine->scene()->CreateObject("Extra", canvasObj);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {40, 30};
    rt.SetAnchoredPosition({-280.f + static_cast<float>(i % 10) * 60, -120.f - static_cast<float>(i / 10) * 40});
    if (i % 2) {
      o.AddComponent<Image>().shape = ImageShape::Circle;
    } else {
      auto& t = o.AddComponent<Text>();
      t.SetText(std::to_string(i));
      t.SetFontSize(20);
    }
  }
  Frames(1);
  EXPECT_GT(stats().textureUploads, 0) << "the new texts were rasterised";
  Frames(1);
  EXPECT_EQ(stats().textureUploads, 0);
  EXPECT_EQ(stats().drawCalls, calls);

  // A changed text is drawn again once; the frame after is steady again.
  clock->SetText("Changed");
  Frames(1);
  EXPECT_EQ(stats().textureUploads, 1);
  EXPECT_EQ(stats().drawCalls, calls);
  Frames(1);
  EXPECT_EQ(stats().textureUploads, 0);

  // A narrower rect breaks the wrapping text into more lines: drawn again with the new breaks.
  SceneObject* latin = engine->scene()->Find("Canvas/Latin");
  ASSERT_NE(latin, nullptr);
  latin->GetComponent<RectTransform>()->sizeDelta = {200, 120};
  Frames(1);
  EXPECT_GE(latin->GetComponent<Text>()->Layout(200).lines.size(), 2u);
  EXPECT_GE(stats().textureUploads, 2);
  Frames(1);
  EXPECT_EQ(stats().textureUploads, 0);
}

// The text atlas starts small and grows when a frame's texts need more room: every text of that
// frame is drawn, none is dropped as if the atlas were full.
TEST_F(RendererTest, TextsThatOutgrowTheAtlasGrowItAndAllShow) {
  Frames(2);
  const int startRows = stats().textAtlasHeight;
  ASSERT_GT(startRows, 0);
  SceneObject* canvasObj = engine->scene()->Find("Canvas");
  ASSERT_NE(canvasObj, nullptr);
  // One row per text down the whole screen, each line wider than half the atlas (a shelf each).
  constexpr int kRows = 24;
  const float rowH = canvas()->size().y / kRows;
  const Color magenta{1, 0, 1, 1};
  for (int i = 0; i < kRows; ++i) {
    SceneObject& o = engine->scene()->CreateObject("Wide", canvasObj);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.sizeDelta = {4000, rowH};
    rt.SetAnchoredPosition({4, -rowH * static_cast<float>(i)});
    auto& t = o.AddComponent<Text>();
    t.SetText("Row " + std::to_string(i) + std::string(90, static_cast<char>('A' + i)));
    t.SetFontSize(static_cast<int>(rowH * 0.8f));
    t.SetColor(magenta);
  }
  Frames(1);
  EXPECT_GT(stats().textAtlasHeight, startRows) << "the atlas grew";
  Capture();
  const Vec2 topLeft = Ui({-canvas()->size().x * 0.5f, canvas()->size().y * 0.5f});
  const float rowPx = Ui({0, rowH}).y - Ui({0, 0}).y;
  for (int i = 0; i < kRows; ++i) {
    int ink = 0;
    const int y0 = static_cast<int>(topLeft.y - rowPx * static_cast<float>(i + 1)) + 1;
    for (int y = y0; y < static_cast<int>(topLeft.y - rowPx * static_cast<float>(i)); ++y)
      for (int x = 0; x < kWidth; ++x) {
        Color c = At({static_cast<float>(x), static_cast<float>(y)});
        ink += c.r > 0.8f && c.g < 0.2f && c.b > 0.8f ? 1 : 0;
      }
    EXPECT_GT(ink, 100) << "row " << i;
  }
  Frames(1);
  EXPECT_EQ(stats().textureUploads, 0) << "steady again";
}

// Linked programs kept between launches: the first launch compiles and stores them, the next loads
// them (and leaves the files as they are), a damaged file is compiled afresh and replaced, and every
// launch draws the very same frame.
TEST_F(RendererTest, ProgramsKeptBetweenLaunchesDrawTheSameFrame) {
  namespace fs = std::filesystem;
  const testing::ScratchDir scratch("programs");
  const fs::path programs = scratch.file("programs");
  auto launch = [&](const fs::path& cache) {
    TearDown();
    Start(cache);
    Frames(30);
    Capture();
    return shot.rgba();
  };
  auto stored = [&] {
    std::vector<std::pair<fs::path, fs::file_time_type>> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(programs, ec)) files.emplace_back(e.path(), e.last_write_time());
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<uint8_t> compiled = launch({});
  ASSERT_EQ(launch(programs), compiled) << "compiled and stored";
  const auto first = stored();
  ASSERT_GE(first.size(), 3u) << "the UI's, the particles' and the blob material's programs";
  ASSERT_EQ(launch(programs), compiled) << "loaded";
  EXPECT_EQ(stored(), first) << "a loaded program is not stored again";

  // Damage every file a different way: a flipped byte, a cut, a foreign header.
  int k = 0;
  for (const auto& [path, time] : first) {
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 64u);
    if (k % 3 == 0) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
    if (k % 3 == 1) bytes.resize(bytes.size() - 7);
    if (k % 3 == 2) bytes[0] = 'X';
    ++k;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  ASSERT_EQ(launch(programs), compiled) << "damaged files compiled afresh";
  const auto replaced = stored();
  ASSERT_EQ(replaced.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(fs::file_size(replaced[i].first), fs::file_size(first[i].first)) << replaced[i].first;
  ASSERT_EQ(launch(programs), compiled) << "the replaced files load";
  EXPECT_EQ(stored(), replaced);
}

TEST_F(RendererTest, CamerasDrawOnlyTheLayersInTheirCullingMask) {
  // The particles move into the main camera's view, over plain background: the main camera leaves
  // their layer out, the blob camera no longer sees them.
  SceneObject* particles = engine->scene()->Find("Particles");
  ASSERT_NE(particles, nullptr);
  auto* ps = particles->GetComponent<ParticleSystem>();
  const Vec3 spot{-2.0f, -3.5f, 0};
  particles->transform().localPosition = spot;
  ps->Clear();
  Frames(45);
  Capture();
  Vec2 at = MainCamera().WorldToScreenPoint(spot).xy();
  EXPECT_TRUE(Near(At(at), L::kBackground)) << "the main camera drew the blob layer";
  EXPECT_TRUE(Near(At({kWidth / 2.f, kHeight / 2.f}), L::kBackground)) << "the blob camera still sees them";

  MainCamera().cullingMask = ~0u;
  Frames(1);
  Capture();
  Color c = At(at);
  EXPECT_GT(c.r, L::kBackground.r + 0.3f) << "with the layer in its mask the main camera draws the particles";
  EXPECT_GT(stats().particles, ps->particleCount() - 1);
}

TEST_F(RendererTest, TheLoopEndsOnQuitFromTheServicesOrTheWindow) {
  EXPECT_TRUE(runner->Step(*engine, kDt));
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  EXPECT_FALSE(runner->Step(*engine, kDt)) << "the window's close";

  // A fresh runner on the same engine: the device services ask to quit.
  CloseRunner();
  ASSERT_NO_FATAL_FAILURE(OpenRunner());
  engine->deviceServices().Quit();
  DesktopRunOptions run;
  run.fixedDelta = kDt;
  EXPECT_EQ(runner->Run(*engine, run), 0);
  EXPECT_EQ(runner->frames(), 1);
}

TEST_F(RendererTest, OverlayLabelsAreDrawnOnTop) {
  // Overlay rects are top-left based: this one spans rows 300..330 from the top.
  auto ink = [&] {
    int n = 0;
    for (int y = 300; y < 330; ++y)
      for (int x = 10; x < 230; ++x) {
        Color c = shot.Pixel(x, y);
        n += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f ? 1 : 0;
      }
    return n;
  };
  Frames(3);
  Capture();
  int before = ink();
  engine->scene()->CreateObject("Probe").AddComponent<OverlayProbe>();
  Frames(3);
  Capture();
  EXPECT_GT(ink(), before + 40);
  EXPECT_EQ(stats().textureUploads, 0);
}

TEST_F(RendererTest, AResizedWindowRemakesTheRenderTextureAndKeepsTheBlobCentred) {
  Frames(30);
  const RenderTexture* before = engine->scene()->FindComponent<BackendTestRig>()->texture();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->width(), kWidth / 4);
  SDL_SetWindowSize(runner->window().handle(), 480, 640);
  // The size change reaches the drawable within a few frames under any window manager; the frame
  // that sees it makes the new texture and its framebuffer.
  bool remade = false;
  for (int i = 0; i < 20 && !remade; ++i) {
    Frames(1);
    remade = stats().renderTargetsCreated > 0;
  }
  ASSERT_EQ(engine->device().screenWidth, 480);
  EXPECT_TRUE(remade);
  const BackendTestRig* rig = engine->scene()->FindComponent<BackendTestRig>();
  EXPECT_EQ(rig->texture()->width(), 120);
  Frames(1);
  EXPECT_EQ(stats().renderTargetsCreated, 0);
  Capture();
  EXPECT_EQ(shot.width(), 480);
  EXPECT_TRUE(Near(At({240, 320}), rig->bodyColor));
}

// ---- a frame costs what it draws ---------------------------------------------------------------

TEST_F(RendererTest, TheScreenIsMultisampledOnlyWhileItsCamerasDrawMeshesOrLines) {
  Frames(60);
  EXPECT_TRUE(stats().multisampled) << "the sphere and the line have hard edges";
  const Vec3 sphere = MainCamera().WorldToScreenPoint(L::kSphere);
  // Hide every mesh and line: the particles and the UI alone need no multisampled target.
  std::vector<SceneObject*> hidden;
  for (MeshRenderer* m : engine->System<RendererRegistry>().meshes()) hidden.push_back(&m->object());
  for (LineRenderer* l : engine->System<RendererRegistry>().lines()) hidden.push_back(&l->object());
  ASSERT_FALSE(hidden.empty());
  for (SceneObject* o : hidden) o->SetActive(false);
  Frames(2);
  EXPECT_FALSE(stats().multisampled);
  Capture();
  EXPECT_TRUE(Near(At({kWidth / 2.f, kHeight / 2.f}), engine->scene()->FindComponent<BackendTestRig>()->bodyColor))
      << "the blob still shows, drawn straight into the window";
  EXPECT_TRUE(Near(At(sphere.xy()), L::kBackground)) << "the window is cleared where the sphere was";
  for (SceneObject* o : hidden) o->SetActive(true);
  Frames(1);
  EXPECT_TRUE(stats().multisampled);
  Capture();
  EXPECT_FALSE(Near(At(sphere.xy()), L::kBackground, 0.1f)) << "the sphere is back";
}

// The exercise's blob image is drawn only over the part of the screen its field covers. Drawn
// everywhere instead (the blob camera clearing to a density too faint to show), the picture must
// be the same: the box may not cut into the field's soft edge.
TEST_F(RendererTest, TheBlobImageShadesOnlyItsFieldAndLooksAsIfShadedEverywhere) {
  const int exercise = engine->SceneIndex("exercise");
  ASSERT_GE(exercise, 0);
  engine->LoadSceneNow(exercise);
  Frames(90);  // the menu, with the resting blob in the middle
  Camera* blobCamera = nullptr;
  for (Camera* c : engine->cameras())
    if (c->targetTexture) blobCamera = c;
  ASSERT_NE(blobCamera, nullptr);
  ASSERT_EQ(blobCamera->clearFlags, CameraClearFlags::SolidColor);
  ASSERT_EQ(blobCamera->backgroundColor.a, 0.f);
  const long long screen = static_cast<long long>(kWidth) * kHeight;

  struct Case {
    const char* name;
    float backgroundAlpha;
    uint32_t cullingMask;
  };
  const Case cases[] = {
      {"the field as drawn", 0, blobCamera->cullingMask},
      {"a density everywhere", 1e-4f, blobCamera->cullingMask},
      {"nothing drawn", 0, 0},
  };
  std::vector<Screenshot> shots;
  std::vector<long long> shaded;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    blobCamera->backgroundColor.a = c.backgroundAlpha;
    blobCamera->cullingMask = c.cullingMask;
    // The same engine state drawn again: only the renderer's choices differ between the cases.
    runner->renderer().Render(*engine, kWidth, kHeight);
    shaded.push_back(stats().materialImagePixels);
    Capture();
    shots.push_back(shot);
  }
  EXPECT_GT(shaded[0], 0);
  EXPECT_LT(shaded[0], screen / 2) << "the resting blob covers a small part of the screen";
  EXPECT_GE(shaded[1], screen) << "an unknown extent is drawn over the whole image";
  EXPECT_EQ(shaded[2], 0) << "an empty field costs nothing";

  int differing = 0, blobPixels = 0;
  float worst = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Color a = shots[0].Pixel(x, y), b = shots[1].Pixel(x, y), empty = shots[2].Pixel(x, y);
      const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
      differing += d > 1.5f / 255 ? 1 : 0;
      blobPixels += Near(a, empty, 2.f / 255) ? 0 : 1;
    }
  EXPECT_EQ(differing, 0) << "worst difference " << worst * 255 << "/255";
  EXPECT_GT(blobPixels, 500) << "the blob shows at all";
}

TEST_F(RendererTest, ShadesAndPanelsFoldedIntoTheClearLookAsIfDrawnWhole) {
  const int exercise = engine->SceneIndex("exercise");
  ASSERT_GE(exercise, 0);
  engine->LoadSceneNow(exercise);
  Frames(90);  // the menu: the shade over the resting blob, the settings card over the shade
  SceneObject* intro = engine->scene()->Find("Canvas/Scroll View/Content/Menu Page/Intro Group");
  ASSERT_NE(intro, nullptr);
  CanvasGroup* group = intro->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  Camera* blobCamera = nullptr;
  for (Camera* c : engine->cameras())
    if (c->targetTexture) blobCamera = c;
  ASSERT_NE(blobCamera, nullptr);

  struct Case {
    const char* name;
    float menuAlpha;   // the menu's fade
    bool field;        // the resting field drawn under the shade
    Color background;  // the main camera's clear
  };
  const Color night = MainCamera().backgroundColor;
  const Case cases[] = {
      {"the menu at rest", 1, true, night},
      {"half faded", 0.5f, true, night},
      {"nearly gone", 0.05f, true, night},
      {"no field under the shade", 1, false, night},
      {"a light background", 1, true, {0.8f, 0.7f, 0.6f, 1}},
  };
  const uint32_t mask = blobCamera->cullingMask;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group->alpha = c.menuAlpha;
    blobCamera->cullingMask = c.field ? mask : 0;
    MainCamera().backgroundColor = c.background;
    Screenshot whole, folded;
    runner->renderer().foldUi = false;
    runner->renderer().Render(*engine, kWidth, kHeight);
    EXPECT_EQ(stats().uiBackdropFolds, 0);
    Capture();
    whole = shot;
    runner->renderer().foldUi = true;
    runner->renderer().Render(*engine, kWidth, kHeight);
    EXPECT_GE(stats().uiBackdropFolds, 2) << "the shade and the card's inside";
    Capture();
    folded = shot;
    // The pieces around a panel's inside are their own triangles, so a pixel on its rounded edge
    // may land a step of 255 apart; nothing else may differ.
    int differing = 0;
    float worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Color a = whole.Pixel(x, y), b = folded.Pixel(x, y);
        const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        differing += d > 0 ? 1 : 0;
      }
    EXPECT_LE(worst, 1.5f / 255) << "worst difference " << worst * 255 << "/255";
    EXPECT_LE(differing, 8) << "of " << kWidth * kHeight << " pixels";
  }
  blobCamera->cullingMask = mask;
  MainCamera().backgroundColor = night;
}

TEST_F(RendererTest, ARenderTextureClearedOnlyWhereItsLastFrameDrewHoldsWhatAFullClearGives) {
  const int exercise = engine->SceneIndex("exercise");
  ASSERT_GE(exercise, 0);
  engine->LoadSceneNow(exercise);
  Frames(90);
  Camera* blobCamera = nullptr;
  for (Camera* c : engine->cameras())
    if (c->targetTexture) blobCamera = c;
  ASSERT_NE(blobCamera, nullptr);
  GlRenderTarget* target = runner->renderer().cache().Target(*blobCamera->targetTexture);
  ASSERT_NE(target, nullptr);
  auto texels = [&] {
    // The blob's texture keeps one channel: its red is the density.
    EXPECT_TRUE(target->singleChannel());
    std::vector<float> out(static_cast<size_t>(target->width()) * target->height());
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    glReadPixels(0, 0, target->width(), target->height(), GL_RED, GL_FLOAT, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
  };
  auto render = [&] { runner->renderer().Render(*engine, kWidth, kHeight); };
  const uint32_t mask = blobCamera->cullingMask;
  render();
  ASSERT_FALSE(target->content().empty());
  const TexelBox drawnBox = target->content();
  const std::vector<float> field = texels();
  ASSERT_GT(std::count_if(field.begin(), field.end(), [](float v) { return v > 0; }), 100) << "the field shows";

  // The field gone: what it left is cleared, and nothing else is drawn.
  blobCamera->cullingMask = 0;
  render();
  EXPECT_TRUE(target->content().empty());
  const std::vector<float> cleared = texels();
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0.f), static_cast<long>(cleared.size()));

  // Back again, after a frame that cleared nothing, and against a clear of the whole target.
  render();  // an empty last frame: nothing to clear
  blobCamera->cullingMask = mask;
  render();
  EXPECT_EQ(target->content(), drawnBox);
  EXPECT_EQ(texels(), field);
  target->SetContent({0, 0, target->width(), target->height()});
  render();
  EXPECT_EQ(texels(), field);
}

}  // namespace
}  // namespace lull
