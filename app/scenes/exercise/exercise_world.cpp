// The exercise's world behind the canvas: the services, the cameras and the blob, the particle
// field and its motes, and the sound.
#include "app/scenes/app_sounds.h"
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/pace_cue_source.h"
#include "audio/audio_fade.h"
#include "effects/blob_renderer.h"
#include "effects/particle_emission.h"
#include "effects/particle_gravity.h"
#include "effects/smooth_follow.h"
#include "effects/touch_follow.h"
#include "effects/touch_zoom.h"
#include "health/health_kit_mindfulness.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/shader_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "ui/ui_flow.h"

namespace lull::exercise {

void BuildCameras(Scene& scene, Refs& r) {
  const uint32_t particleBit = Camera::LayerBit(T::kParticleLayer);

  // The camera creeps toward the field during a long touch and returns quickly once the finger is
  // up, so it is back at the menu distance (UIFlow.cameraNormal) when the menu starts to fade in and
  // takes the camera over.
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = UIFlow::kCameraNormal;
  auto& zoom = cam.AddComponent<TouchZoom>();
  zoom.near = T::kZoomNear;
  zoom.far = UIFlow::kCameraNormal.z;  // at rest, where the menu wants it
  zoom.smoothIn = 14;                  // a time constant of 14 s: half the way in after 10 s of touch
  zoom.smoothOut = 0.35f;              // 95 % of the way back within the 1 s lift timeout
  auto& main = cam.AddComponent<Camera>();
  main.backgroundColor = pal::kNight;
  main.cullingMask = ~particleBit;
  main.fieldOfView = 60;

  // Sees only the particles, from exactly where the main camera stands, so the blob lies under the
  // finger; it renders first, into the blob renderer's texture.
  SceneObject& pc = scene.CreateObject("Particle Camera", &cam);
  auto& particles = pc.AddComponent<Camera>();
  particles.cullingMask = particleBit;
  particles.depth = -1;
  particles.backgroundColor = Color::clear();
  particles.fieldOfView = main.fieldOfView;
  r.particleCamera = &particles;

  auto& blob = pc.AddComponent<BlobRenderer>();
  blob.shader = scene.engine().System<ShaderLibrary>().Find("blob");
  // Warm keys over the night: peach, rose, lavender, apricot and back to peach, so the cycling
  // position wraps without a seam.
  const GradientColorKey colors[] = {
      {pal::kPeach, 0}, {pal::kRose, 0.28f}, {pal::kLavender, 0.55f}, {pal::kApricot, 0.8f}, {pal::kPeach, 1}};
  const GradientAlphaKey alphas[] = {{1, 0}, {1, 1}};
  blob.gradient.SetKeys(colors, alphas);
  blob.gradientSpeed = 0.012f;  // one cycle in about 80 s while nobody touches
  blob.gradientSpread = 0.3f;   // top and bottom colours more than a key apart: a visible blend
  // A low edge threshold gives each body a wide soft glow; the motes (alpha 0.3) never reach the
  // body threshold alone, so they show as faint glows that melt into the field when near it.
  blob.edgeThreshold = 0.03f;
  blob.blobThreshold = 0.55f;
  blob.randomizeGradient = true;
}

void BuildParticles(Scene& scene) {
  // The progress emitter: follows the finger on the touch plane while the pace is good.
  SceneObject& e = scene.CreateObject("Progress Emitter");
  e.layer = T::kParticleLayer;
  e.transform().localPosition = T::kRestingField;
  auto& ps = e.AddComponent<ParticleSystem>();
  // Opaque splats: a lone particle peaks at a density of 1, above the body threshold at its core;
  // slow and short-lived, so the resting field stays one blob rather than a spray of dots.
  ps.main.maxParticles = 240;
  ps.main.startLifetime = 4;
  ps.main.startSpeed = 0.12f;
  ps.main.startSize = T::kStartSize;
  ps.main.startColor = {1, 1, 1, 1};
  ps.main.simulationSpace = ParticleSimulationSpace::World;  // the field trails behind a moving finger
  ps.shape.radius = 0.5f;
  ps.emission.rateOverTime = 36;

  auto& emission = e.AddComponent<ParticleEmission>();
  emission.startSize = T::kStartSize;
  emission.smoothIn = T::kSmoothIn;
  emission.smoothOut = T::kSmoothOut;
  emission.smoothOutFast = T::kSmoothOutFast;

  auto& gravity = e.AddComponent<ParticleGravity>();
  gravity.gravityFactor = 1.5f;
  gravity.distanceScale = 0.5f;
  gravity.damping = 1.2f;
  gravity.pushFactor = -0.05f;
  gravity.pushDamping = 0.3f;
  gravity.followInstructions = true;

  auto& follow = e.AddComponent<TouchFollow>();
  follow.smoothness = 0.8f;  // about a second behind the finger
  // At rest the field glows in the empty middle of the menu page, behind the invitation.
  follow.neutralTarget = T::kRestingField;
  follow.followInstructions = true;

  // Motes: a few small particles drifting after the field, lagging behind it, so the blob grows
  // satellites and a tail when the finger moves.
  SceneObject& m = scene.CreateObject("Motes");
  m.layer = T::kParticleLayer;
  // Starts where the field rests, so the first motes do not trail up from the screen centre.
  m.transform().localPosition = T::kRestingField;
  auto& motes = m.AddComponent<ParticleSystem>();
  motes.main.maxParticles = 60;
  motes.main.startLifetime = 6;
  motes.main.startSpeed = 0.3f;
  motes.main.startSize = 0.8f;
  motes.main.startColor = {1, 1, 1, 0.3f};
  motes.main.simulationSpace = ParticleSimulationSpace::World;
  motes.shape.radius = 1.2f;
  motes.emission.rateOverTime = 5;
  auto& trail = m.AddComponent<SmoothFollow>();
  trail.follow = &e;
  trail.scaleAxis = {1, 1, 0};
  trail.smoothness = 2.5f;
}

void BuildSound(Scene& scene, Refs& r) {
  AppSounds& sounds = scene.engine().System<AppSounds>();
  SceneObject& root = scene.CreateObject("Sound");

  SceneObject& amb = scene.CreateObject("Ambient", &root);
  auto& ambient = amb.AddComponent<AudioSource>();
  ambient.clip = &sounds.ambient();
  ambient.loop = true;
  ambient.volume = 0;
  auto& fade = amb.AddComponent<AudioFade>();
  fade.maxVolume = 0.85f;
  fade.fadeSpeed = 2.5f;           // the pad swells in over two and a half seconds
  fade.randomPlayPosition = true;  // each session starts somewhere new, and times "session_start"
  r.ambient = &ambient;

  SceneObject& bellObj = scene.CreateObject("Bell", &root);
  auto& bell = bellObj.AddComponent<AudioSource>();
  bell.clip = &sounds.bell();
  bell.volume = 0.8f;
  r.bell = &bell;
  r.paceCues = &AddPaceCues(scene, root);
}

void BuildServices(Scene& scene, Refs& r) {
  SceneObject& s = scene.CreateObject("Services");
  r.localization = &s.AddComponent<LocalizationManager>();
  r.health = &s.AddComponent<HealthKitMindfulness>();
}

}  // namespace lull::exercise
