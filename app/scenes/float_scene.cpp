#include "app/scenes/float_scene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/scenes/app_sounds.h"
#include "app/scenes/back_to_menu.h"
#include "app/scenes/float_rhythm_ui.h"
#include "app/scenes/palette.h"
#include "app/scenes/stay_in_view.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "audio/audio_depth_controller.h"
#include "effects/touch_zoom.h"
#include "localization/localization_manager.h"
#include "physics/buoyancy.h"
#include "physics/touch_drag.h"
#include "platform/math/mathf.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/next_scene.h"

namespace lull {

namespace {

namespace pal = palette;
using namespace floatrhythm;

// ---- world (units; the touch plane is z = 0) ----
constexpr float kSurface = 0;     // height of the water surface
constexpr float kMaxDepth = -11;  // the body never sinks below this (it stays above the button)
// The ropes' pull-speed band, percent of the screen height per sample (about one frame): still,
// circling, drifting up or down at a relaxed pace all lie inside it; a pull faster than 0.6 screen
// heights a second, up or down, strains the rope, which snaps after about half a second of it.
constexpr float kRopeBand = 1;
constexpr float kBodyMaxSpeed = 10;  // world units per second; the view is about 17 to 21 units high
constexpr Vec3 kBodyStart{0, -4, 0};
constexpr float kBodyDiameter = 1.6f;
constexpr Vec3 kCamera{0, -5.5f, -18};  // sees heights from about -16 to 5 at z = 0 when zoomed out
constexpr float kZoomNear = -14.5f;     // camera z while a finger is down
// The surface, seen from below: a stack of faint sheets at the surface height, all starting behind
// the camera and ending ever farther away. Where they overlap (overhead, at the top of the screen)
// the water is palest; toward the far edge fewer of them lie on each other, so the ceiling fades
// into the night without a hard edge. The far ends are spaced evenly in the angle they make above
// the camera's axis (zoomed out), which makes the fade even down the screen.
constexpr int kSheetCount = 24;
constexpr float kSheetNearZ = -30;
constexpr float kSheetTopDegrees = 34;                     // the nearest far edge: just above the top of the screen
constexpr float kSheetHorizonDegrees = 4;                  // the farthest: a little above the body's start
constexpr Color kSheetColor{0.40f, 0.58f, 0.90f, 0.026f};  // each sheet; overhead they add up to about 0.47
constexpr float kSheetWidth = 240;                         // wider than the widest view (4:3) at the farthest edge
// The ropes: warm white at the finger, taking the body's warmth toward it, and flushing rose as
// the rope strains (stress 0..1).
constexpr Color kRopeFinger{1.00f, 0.95f, 0.88f, 0.92f};
constexpr Color kRopeBody{0.98f, 0.76f, 0.60f, 0.80f};
constexpr Color kRopeStrained{0.92f, 0.46f, 0.56f, 0.95f};
constexpr Color kBubbleColor{0.80f, 0.90f, 1.00f, 0.55f};
// Motes drifting in the water all the time, so the still scene has depth and life.
constexpr Vec3 kMotesCentre{0, -7, 4};
constexpr float kMotesRadius = 12;
constexpr Color kMoteColor{0.62f, 0.74f, 0.95f, 0.28f};

// ---- sound ----
constexpr float kSnapVolume = 0.8f;
constexpr float kAmbientLoudY = kMaxDepth;  // full ambience at the depth limit
constexpr float kAmbientQuietY = -1;        // silent just under the surface

// ---- canvas (units; 1136 high, at least 487 wide) ----
constexpr float kHowToTop = -48;  // from the top edge
constexpr float kHowToHeight = 170;
constexpr Vec2 kButtonSize{420, 76};
constexpr float kButtonBottom = 44;

// Colours the body's ropes after they have moved this frame (their width stays the rope's own).
class RopeLook : public Component {
  LULL_COMPONENT(RopeLook)
 public:
  Buoyancy* buoyancy = nullptr;

  void OnLateFrame() override {
    if (!buoyancy) return;
    for (const auto& rope : buoyancy->ropes()) {
      if (!rope->line) continue;
      rope->line->startColor = mathf::Lerp(kRopeFinger, kRopeStrained, rope->stress);
      rope->line->endColor = mathf::Lerp(kRopeBody, kRopeStrained, rope->stress);
    }
  }
};

void BuildWorld(Scene& scene) {
  AppSounds& sounds = scene.engine().System<AppSounds>();
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = kCamera;
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 60;
  camera.farClipPlane = 200;
  camera.backgroundColor = pal::kNight;
  auto& zoom = cam.AddComponent<TouchZoom>();
  zoom.near = kZoomNear;
  zoom.far = kCamera.z;
  zoom.smoothIn = 3;   // about three seconds to settle in
  zoom.smoothOut = 5;  // and a slower drift back out

  SceneObject& water = scene.CreateObject("Water Surface");
  water.transform().localPosition = {0, kSurface, 0};
  const float eyeDepth = kSurface - kCamera.y;  // the camera's distance below the surface
  for (int i = 0; i < kSheetCount; ++i) {
    const float t = static_cast<float>(i) / (kSheetCount - 1);
    const float degrees = kSheetTopDegrees + (kSheetHorizonDegrees - kSheetTopDegrees) * t;
    const float farZ = kCamera.z + eyeDepth / std::tan(degrees * std::numbers::pi_v<float> / 180);
    SceneObject& o = scene.CreateObject(i == 0 ? "Sheet" : "Sheet " + std::to_string(i), &water);
    // The plane primitive is 10 × 10 units in the xz plane.
    o.transform().localPosition = {0, 0, (kSheetNearZ + farZ) * 0.5f};
    o.transform().localScale = {kSheetWidth / 10, 1, (farZ - kSheetNearZ) / 10};
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.primitive = PrimitiveType::Plane;
    mesh.color = kSheetColor;
  }

  // The rope sounds live on objects of their own: the body's own AudioSource is its hum.
  auto& stress = scene.CreateObject("Rope Stress").AddComponent<AudioSource>();
  stress.clip = &sounds.ropeStress();
  stress.loop = true;
  stress.volume = 0;  // the ropes' stress raises it
  stress.playOnAwake = true;

  auto& snap = scene.CreateObject("Rope Snap").AddComponent<AudioSource>();
  snap.clip = &sounds.ropeSnap();
  snap.volume = kSnapVolume;

  SceneObject& body = scene.CreateObject("Body");
  body.transform().localPosition = kBodyStart;
  body.transform().localScale = {kBodyDiameter, kBodyDiameter, kBodyDiameter};
  auto& mesh = body.AddComponent<MeshRenderer>();
  mesh.primitive = PrimitiveType::Sphere;
  mesh.color = kBodyColor;
  auto& rb = body.AddComponent<Rigidbody>();
  rb.mass = 1;
  rb.drag = 0.1f;  // in the air above the surface
  rb.angularDrag = 0.3f;
  body.AddComponent<SphereCollider>().radius = 0.5f;
  auto& hum = body.AddComponent<AudioSource>();
  hum.clip = &sounds.body();
  hum.loop = true;
  hum.volume = 0;  // follows the bubbles
  hum.playOnAwake = true;
  auto& buoyancy = body.AddComponent<Buoyancy>();
  buoyancy.surface = kSurface;
  buoyancy.maxDepth = kMaxDepth;
  buoyancy.minRopeSpeed = -kRopeBand;
  buoyancy.maxRopeSpeed = kRopeBand;
  buoyancy.ropeStressAudio = &stress;
  buoyancy.ropeSnapAudio = &snap;
  body.AddComponent<RopeLook>().buoyancy = &buoyancy;
  // Always in sight and above the button, however hard a rope pulls.
  auto& stay = body.AddComponent<StayInView>();
  stay.body = &rb;
  stay.radius = kBodyDiameter * 0.5f;
  stay.bottomInset = (kButtonBottom + kButtonSize.y) / 1136;
  stay.maxSpeed = kBodyMaxSpeed;

  // Bubbles rise from the body's skin; the body switches the emission and sets its rate.
  SceneObject& bubbles = scene.CreateObject("Bubbles", &body);
  auto& ps = bubbles.AddComponent<ParticleSystem>();
  ps.main.maxParticles = 300;
  ps.main.startLifetime = 3.5f;
  ps.main.startSpeed = 0.35f;
  ps.main.startSize = 0.2f;
  ps.main.startColor = kBubbleColor;
  ps.main.gravityModifier = -0.05f;  // drift upward
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.shape.radius = 0.5f;  // local units: the body's surface
  ps.shape.emitFromShell = true;
  ps.emission.rateOverTime = Buoyancy::kFullEmissionRate;

  SceneObject& motes = scene.CreateObject("Motes");
  motes.transform().localPosition = kMotesCentre;
  auto& drift = motes.AddComponent<ParticleSystem>();
  drift.main.maxParticles = 120;
  drift.main.startLifetime = 14;
  drift.main.startSpeed = 0.08f;
  drift.main.startSize = 0.12f;
  drift.main.startColor = kMoteColor;
  drift.main.gravityModifier = -0.004f;
  drift.main.simulationSpace = ParticleSimulationSpace::World;
  drift.shape.radius = kMotesRadius;
  drift.emission.rateOverTime = 6;

  SceneObject& ambience = scene.CreateObject("Depth Ambience");
  auto& ambient = ambience.AddComponent<AudioSource>();
  ambient.clip = &scene.engine().System<AppSounds>().ambient();
  ambient.loop = true;
  ambient.volume = 0;
  ambient.playOnAwake = true;
  auto& depth = ambience.AddComponent<AudioDepthController>();
  depth.follow = &body.transform();
  depth.minY = kAmbientLoudY;
  depth.maxY = kAmbientQuietY;
}

void BuildInterface(Scene& scene) {
  LocalizationManager& localization = AddLocalization(scene);
  BackToMenu& back = localization.object().AddComponent<BackToMenu>();
  SceneObject& canvas = AddCanvas(scene);
  UiBuilder ui(scene);

  Text& howTo = ui.Localized("How To", canvas, ids::kFloatHowTo, kHowToTop, kHowToHeight, pal::kTypeHeading, pal::kMoon,
                             TextAnchor::UpperCenter);
  UiBuilder::TopBand(howTo.object(), kHowToTop, kHowToHeight, pal::kMargin, pal::kMargin);

  Button& next = BottomButton(ui, "Next Scene", canvas, ids::kNextScene, kButtonBottom, kButtonSize);
  NextScene& loader = next.object().AddComponent<NextScene>();
  next.onClick.AddListener([&loader] { loader.OnNextScene(); });
  MenuButton(ui, canvas, back, kButtonBottom + kButtonSize.y + 20, kButtonSize);

  FollowAlternateFont(localization, ui.texts());
}

}  // namespace

void BuildFloatScene(Scene& scene) {
  BuildWorld(scene);
  BuildInterface(scene);
}

}  // namespace lull
