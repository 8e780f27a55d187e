/*
 * Builds a fixed scene in which two cameras split the work by layer. The blob camera draws only
 * the particles into the rig's texture, and the main camera draws everything else. A canvas then
 * holds the raw image that shows that texture, followed by labels, shapes and bars placed from
 * BackendTestLayout. The rig is created before the canvas, so its pointers to the image, clock and
 * marker are filled in as those elements appear; the rig does the rest each frame.
 */
#include "app/scenes/backend_test_scene.h"

#include "app/scenes/backend_test_rig.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font_library.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

using L = BackendTestLayout;

// Makes a UI object whose sizeDelta serves as its full size and whose position counts from the
// parent's centre, as the layout constants assume. Anchors are left at their defaults; changing
// them would shift what the pixel test looks for.
SceneObject& Element(Scene& scene, const char* name, SceneObject& parent, Vec2 pos, Vec2 size) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return o;
}

// Returns the image so the caller can set what only some shapes use, such as cornerRadius or
// thickness.
Image& Shape(Scene& scene, const char* name, SceneObject& parent, Vec2 pos, Vec2 size, ImageShape shape, Color c) {
  auto& img = Element(scene, name, parent, pos, size).AddComponent<Image>();
  img.shape = shape;
  img.SetColor(c);
  img.raycastTarget = false;
  return img;
}

// A null font leaves the text's own default in place. The size and colour set here are starting
// values, which the clock overrides.
Text& Label(Scene& scene, const char* name, SceneObject& parent, Vec2 pos, const char* utf8, const Font* font) {
  auto& t = Element(scene, name, parent, pos, L::kTextSize).AddComponent<Text>();
  t.SetText(utf8);
  t.SetFontSize(40);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor({1, 1, 1, 1});
  if (font) t.SetFont(font);
  t.raycastTarget = false;
  return t;
}

}  // namespace

void BuildBackendTestScene(Scene& scene) {
  const uint32_t blobBit = Camera::LayerBit(L::kBlobLayer);

  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 0, -10};
  auto& mainCam = cam.AddComponent<Camera>();
  mainCam.backgroundColor = L::kBackground;
  // The complement of the blob camera's mask: every layer but the particles' one, so no particle
  // is drawn directly into the main view.
  mainCam.cullingMask = ~blobBit;

  SceneObject& sphere = scene.CreateObject("Sphere");
  sphere.transform().localPosition = L::kSphere;
  sphere.transform().localScale = {L::kSphereScale, L::kSphereScale, L::kSphereScale};
  auto& mesh = sphere.AddComponent<MeshRenderer>();
  mesh.primitive = PrimitiveType::Sphere;
  mesh.color = {0.95f, 0.72f, 0.30f, 1};

  SceneObject& rope = scene.CreateObject("Rope");
  auto& line = rope.AddComponent<LineRenderer>();
  line.SetPosition(0, L::kLineFrom);
  line.SetPosition(1, L::kLineTo);
  line.startWidth = line.endWidth = 0.09f;
  line.startColor = {1, 1, 1, 1};
  line.endColor = {0.4f, 0.95f, 1, 1};

  // The blob: a camera that sees only the particle layer, drawing into the rig's render texture.
  SceneObject& blobCam = scene.CreateObject("Blob Camera");
  blobCam.transform().localPosition = L::kBlobCamera;
  auto& bc = blobCam.AddComponent<Camera>();
  // The lower depth puts this camera ahead of the main one, so the texture is filled before the
  // canvas shows it.
  bc.depth = -1;
  bc.cullingMask = blobBit;
  // Fully transparent, so summed splat alpha starts from zero where no particle lies.
  bc.backgroundColor = {0, 0, 0, 0};
  auto& rig = blobCam.AddComponent<BackendTestRig>();

  SceneObject& particles = scene.CreateObject("Particles");
  particles.layer = L::kBlobLayer;
  particles.transform().localPosition = L::kParticles;
  auto& ps = particles.AddComponent<ParticleSystem>();
  // The cap sets the count, not the rate: 150 a second over 6 seconds would come to 900, and 300
  // are reached after about 2 seconds.
  ps.main.maxParticles = 300;
  ps.main.startLifetime = 6;
  ps.main.startSpeed = 0.12f;
  ps.main.startSize = 1.3f;
  // Works with the rig's default thresholds. One splat peaks at 0.45, above the rim's 0.35; three
  // overlapping at their centres reach 1.35, above the body's 1.2.
  ps.main.startColor = {1, 1, 1, 0.45f};
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.shape.radius = 1.3f;
  ps.emission.rateOverTime = 150;

  SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();

  // First child of the canvas, so the labels and shapes created later lie over the blob.
  SceneObject& blobView = scene.CreateObject("Blob View", &canvasObj);
  blobView.AddComponent<RectTransform>().Stretch();
  auto& raw = blobView.AddComponent<RawImage>();
  raw.raycastTarget = false;
  // The rig assigns its material to this image in its late frame, once the texture exists.
  rig.targetImage = &raw;

  const FontLibrary& fonts = scene.engine().System<FontLibrary>();
  Label(scene, "Latin", canvasObj, L::kLatin, "Breathe slowly, relax", nullptr);
  Label(scene, "Cyrillic", canvasObj, L::kCyrillic, "Дышите медленно", nullptr);
  // Set in the alternate font, which the font library keeps alongside the main one; the other
  // labels use the default.
  Label(scene, "CJK", canvasObj, L::kCjk, "慢慢呼吸，放松", &fonts.alternate());
  // Left empty here because the rig writes the running time.
  Text& clock = Label(scene, "Clock", canvasObj, L::kClock, "", nullptr);
  clock.SetFontSize(26);
  clock.SetColor({0.7f, 0.75f, 0.85f, 1});
  rig.clock = &clock;

  Shape(scene, "Rounded", canvasObj, L::kRoundedRect, L::kRoundedRectSize, ImageShape::RoundedRect, L::kRed)
      .cornerRadius = L::kCornerRadius;
  Shape(scene, "Circle", canvasObj, L::kCircle, L::kCircleSize, ImageShape::Circle, L::kGreen);
  Shape(scene, "Ring", canvasObj, L::kRing, L::kRingSize, ImageShape::Ring, L::kBlue).thickness = L::kRingThickness;
  Shape(scene, "Arrow", canvasObj, L::kArrow, L::kArrowSize, ImageShape::Arrow, {1, 1, 1, 1}).thickness = 12;

  // The two bars are 260 wide at x -150 and 150, so they span -280 to -20 and 20 to 280, with a
  // gap of 40 between them for comparing opacity.
  Shape(scene, "Full Bar", canvasObj, L::kFullBar, L::kBarSize, ImageShape::Rect, {1, 1, 1, 1});
  SceneObject& group = Element(scene, "Half Group", canvasObj, L::kHalfBar, L::kBarSize);
  // The alpha sits on the group and not on the bar's image, so the bar looks half transparent only
  // if the renderer applies the group's alpha to its children.
  group.AddComponent<CanvasGroup>().alpha = 0.5f;
  SceneObject& halfBar = scene.CreateObject("Half Bar", &group);
  halfBar.AddComponent<RectTransform>().Stretch();
  auto& bar = halfBar.AddComponent<Image>();
  bar.raycastTarget = false;

  // Created last so it lies over the other elements. It starts disabled, and the rig enables and
  // moves it while the pointer is held.
  Image& marker = Shape(scene, "Pointer", canvasObj, {0, 0}, {70, 70}, ImageShape::Ring, {1, 0.9f, 0.3f, 0.9f});
  marker.thickness = 8;
  marker.SetEnabled(false);
  rig.pointerMarker = &marker;
}

}  // namespace lull
