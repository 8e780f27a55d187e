#include "app/scenes/rhythm_scene.h"

#include <string>

#include "app/scenes/app_sounds.h"
#include "app/scenes/back_to_menu.h"
#include "app/scenes/developer_readouts.h"
#include "app/scenes/float_rhythm_ui.h"
#include "app/scenes/frame_rate_readout.h"
#include "app/scenes/idle_fade.h"
#include "app/scenes/palette.h"
#include "app/scenes/rhythm_halo.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "audio/audio_controller.h"
#include "core/fps_counter.h"
#include "core/tilt_tester.h"
#include "core/touch_sensor.h"
#include "core/touch_tester.h"
#include "effects/particle_touch.h"
#include "effects/touch_follow.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/next_scene.h"
#include "ui/rotate_image.h"
#include "ui/toggle_active.h"
#include "ui/ui_slider_helper.h"

namespace lull {

namespace {

namespace pal = palette;
using namespace floatrhythm;

// ---- pace (screen heights per second, seconds) ----
// A stroke from the top to the bottom of the screen takes about four seconds.
constexpr float kTargetPace = 0.22f;
constexpr float kMinMoveTime = 1;
constexpr float kMinPauseTime = 0.2f;
constexpr float kMaxPauseTime = 1.5f;
constexpr float kFadeTime = 2.5f;
// Pitch change per pixel-per-frame of the tester's pace error: at 60 frames per second on a
// 1920-pixel screen the target is about 7 pixels per frame, so twice the pace plays about 15 % high.
constexpr float kPitchFactor = 0.02f;

// ---- world (units; the touch plane is z = 0) ----
constexpr Vec3 kCamera{0, 0, -10};
// Where the sensor's light waits while the pace is off: the heart of the halo (canvas y 30 is
// 0.3 world units at the camera's distance of 10).
constexpr Vec3 kLightRest{0, 0.3f, 0};
constexpr float kLightSize = 0.3f;
constexpr Color kLightColor{1.00f, 0.88f, 0.68f, 0.78f};
constexpr Color kSparkColor{1.00f, 0.84f, 0.60f, 0.80f};

// ---- canvas (units; 1136 high, at least 487 wide) ----
constexpr float kHowToTop = -48;  // from the top edge
constexpr float kHowToHeight = 170;
constexpr float kHintY = -275;  // from the centre: between the halo's ring and the menu button
constexpr float kHintHeight = 100;
constexpr float kHaloSize = 470;  // its ring (0.9 of the size) keeps clear of the narrowest screen's edges
constexpr float kHaloY = 30;
// The halo's glow: a faint moonlit shape while the pace is off, warm white at the best pace.
constexpr Color kHaloRest{0.72f, 0.76f, 0.98f, 0.20f};
constexpr Color kHaloFull{1.00f, 0.96f, 0.90f, 0.95f};
constexpr float kHaloRestScale = 0.94f;  // it opens a little as it brightens
constexpr float kMarkerSize = 40;
// Where the tester keeps the marker in free mode (twice the screen height, in canvas units).
constexpr float kMarkerOffscreenY = 1.5f * 1136;
constexpr Vec2 kNextButtonSize{420, 76};
constexpr float kNextButtonBottom = 44;
constexpr float kMenuButtonBottom = kNextButtonBottom + kNextButtonSize.y + 20;
// Shown only with the developer readouts: it may cover the hint's place, which a developer tuning
// the band reads on the panel's values instead.
constexpr Vec2 kTuningButtonSize{420, 68};
constexpr float kTuningButtonBottom = kMenuButtonBottom + kNextButtonSize.y + 20;

// The tuning panel: a card in the middle, its rows laid out from its top edge.
constexpr Vec2 kPanelSize{440, 540};
constexpr float kPanelY = 80;  // centre, from the canvas centre
constexpr float kPad = pal::kCardPadding;
constexpr float kRowPitch = 100;
constexpr float kCaptionHeight = 36;
constexpr int kCaptionFont = 24;
constexpr float kValueWidth = 164;  // "0.0012345678", the widest value a drag can give
constexpr float kValueGap = 12;
constexpr float kSliderHeight = 44;
constexpr float kToggleRowHeight = 52;
constexpr int kTiltReadoutFont = 17;
constexpr float kTiltReadoutHeight = 130;

struct SliderSpec {
  const char* name;
  const char* caption;  // string id
  SliderMode mode;
  float minValue, maxValue;  // reference units per frame, or seconds for the lift timeout
};
constexpr SliderSpec kSliders[] = {
    {"Min Speed", ids::kMinSpeed, SliderMode::MinSpeed, 0, 5},
    {"Max Speed", ids::kMaxSpeed, SliderMode::MaxSpeed, 2, 30},
    {"Lift Timeout", ids::kLiftTimeout, SliderMode::TouchTimeout, 0, 3},
};

// Draws the halo from the pace's goodness: from a faint light shape to warm white, opening a little.
// (The turning picture's own tint runs from black, which would draw the petals darker than the
// ground; so that picture stays hidden and carries the turn, and this glow, its child, shows.)
class HaloGlow : public Component {
  LULL_COMPONENT(HaloGlow)
 public:
  TouchTester* tester = nullptr;
  RawImage* glow = nullptr;

  void OnLateFrame() override {
    if (!tester || !glow) return;
    const float g = mathf::Clamp01(tester->goodness);
    glow->SetColor(mathf::Lerp(kHaloRest, kHaloFull, g));
    const float s = kHaloRestScale + (1 - kHaloRestScale) * g;
    glow->transform().localScale = {s, s, 1};
  }
};

TouchTester& BuildWorld(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = kCamera;
  auto& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = pal::kNight;
  auto& tester = cam.AddComponent<TouchTester>();
  tester.trackPoint = false;  // judged by the average movement; the panel's switch turns the guide dot on
  tester.targetPace = kTargetPace;
  tester.minMoveTime = kMinMoveTime;
  tester.minPauseTime = kMinPauseTime;
  tester.maxPauseTime = kMaxPauseTime;
  tester.fadeTime = kFadeTime;
  tester.badColor = pal::kNight;
  tester.goodColor = kNightLift;
  tester.rainbow = false;  // the good colour stays a calm blue

  SceneObject& sparks = scene.CreateObject("Touch Particles");
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.main.maxParticles = 400;
  ps.main.startLifetime = 2.2f;
  ps.main.startSpeed = 0.45f;
  ps.main.startSize = 0.12f;
  ps.main.startColor = kSparkColor;
  ps.main.gravityModifier = -0.015f;                         // a slow drift upward
  ps.main.simulationSpace = ParticleSimulationSpace::World;  // sparks stay where the finger was
  ps.shape.radius = 0.25f;
  ps.emission.rateOverTime = 60;  // at full goodness
  auto& touchParticles = sparks.AddComponent<ParticleTouch>();
  touchParticles.touchTester = &tester;
  touchParticles.particles = &ps;

  // A light that rises to the finger while the touch sensor finds the speed inside its band: what
  // the tuning sliders change can be seen.
  SceneObject& light = scene.CreateObject("Sensor Light");
  light.transform().localPosition = kLightRest;
  light.transform().localScale = {kLightSize, kLightSize, kLightSize};
  auto& glow = light.AddComponent<MeshRenderer>();
  glow.primitive = PrimitiveType::Sphere;
  glow.color = kLightColor;
  auto& follow = light.AddComponent<TouchFollow>();
  follow.smoothness = 0.3f;
  follow.neutralTarget = kLightRest;

  SceneObject& ambience = scene.CreateObject("Ambient");
  auto& ambient = ambience.AddComponent<AudioSource>();
  ambient.clip = &scene.engine().System<AppSounds>().ambient();
  ambient.loop = true;
  ambient.volume = 0;
  ambient.playOnAwake = true;
  auto& controller = ambience.AddComponent<AudioController>();
  controller.touchTester = &tester;
  controller.audioSource = &ambient;
  controller.adjustPitch = true;
  controller.pitchFactor = kPitchFactor;
  return tester;
}

// A slider row of the panel: the caption on its own line, below it the slider with its value at
// its right end (the slider's child "Value", which the slider helper writes).
void BuildSliderRow(UiBuilder& ui, SceneObject& panel, const SliderSpec& row, float top) {
  const std::string captionName = std::string(row.name) + " Caption";  // unique paths per row
  Text& caption = ui.Localized(captionName, panel, row.caption, top, kCaptionHeight, kCaptionFont, pal::kMoon,
                               TextAnchor::MiddleLeft);
  caption.SetWrapping(false);
  UiBuilder::TopBand(caption.object(), top, kCaptionHeight, kPad, kPad);

  Slider& slider =
      ui.MakeSlider(row.name, panel, top - kCaptionHeight, kSliderHeight, kPad, kPad + kValueGap + kValueWidth);
  SceneObject& value = ui.Node("Value", slider.object());
  RectTransform& vrt = UiBuilder::Rt(value);
  vrt.anchorMin = vrt.anchorMax = {1, 0.5f};
  vrt.pivot = {0, 0.5f};
  vrt.sizeDelta = {kValueWidth, kCaptionHeight};
  vrt.SetAnchoredPosition({kValueGap, 0});
  Text& valueText = ui.AddText(value, kCaptionFont, pal::kPeach, TextAnchor::MiddleRight);
  valueText.SetWrapping(false);
  slider.caption = &caption;
  slider.valueCaption = &valueText;

  auto& helper = slider.object().AddComponent<UISliderHelper>();
  helper.sliderMode = row.mode;
  helper.minValue = row.minValue;
  helper.maxValue = row.maxValue;
  slider.onValueChanged.AddListener([&helper](float v) { helper.SetValue(v); });
}

// The panel's guide switch: on the left a small picture of the guide (the marker's dot above an arrow
// pointing down the screen), on the right the switch that makes the tester follow that dot.
void BuildGuideRow(UiBuilder& ui, SceneObject& panel, TouchTester& tester, float top) {
  SceneObject& icon = ui.Node("Guide Icon", panel);
  RectTransform& irt = UiBuilder::Rt(icon);
  irt.anchorMin = irt.anchorMax = irt.pivot = {0, 1};
  irt.sizeDelta = {kToggleRowHeight, kToggleRowHeight};
  irt.SetAnchoredPosition({kPad, top});
  SceneObject& dot = ui.Node("Dot", icon);
  UiBuilder::Centered(dot, {0, 12}, {20, 20});
  UiBuilder::AddImage(dot, ImageShape::Circle, pal::kPeach, false);
  SceneObject& arrow = ui.Node("Arrow", icon);
  UiBuilder::Centered(arrow, {0, -12}, {18, 26});
  arrow.transform().localRotation = Quat::Euler(0, 0, -90);  // the chevron points along +x: turn it down
  UiBuilder::AddImage(arrow, ImageShape::Arrow, pal::kMist, false).thickness = 4;

  Toggle& toggle = ui.MakeToggle("Guide Toggle", panel, top, kToggleRowHeight, kPad);
  toggle.SetIsOnWithoutNotify(tester.trackPoint);
  toggle.onValueChanged.AddListener([&tester](bool on) { tester.trackPoint = on; });
}

SceneObject& BuildTuningPanel(UiBuilder& ui, SceneObject& canvas, TouchTester& tester, TiltTester& tilt) {
  SceneObject& panel = ui.Node("Tuning Panel", canvas);
  UiBuilder::Centered(panel, {0, kPanelY}, kPanelSize);
  // The card takes the presses around its controls, so they do not fall through to what lies behind.
  UiBuilder::AddImage(panel, ImageShape::RoundedRect, pal::kCard, true).cornerRadius = 28;
  panel.AddComponent<ToggleActive>();

  float top = -kPad;
  for (const SliderSpec& row : kSliders) {
    BuildSliderRow(ui, panel, row, top);
    top -= kRowPitch;
  }
  BuildGuideRow(ui, panel, tester, top);
  top -= kToggleRowHeight + pal::kRowGap;

  Text& readout =
      ui.Label("Tilt Readout", panel, top, kTiltReadoutHeight, kTiltReadoutFont, pal::kDim, TextAnchor::UpperLeft);
  readout.SetWrapping(false);
  UiBuilder::TopBand(readout.object(), top, kTiltReadoutHeight, kPad, kPad);
  tilt.text = &readout;

  panel.SetActive(false);  // the tuning button shows it
  return panel;
}

void BuildInterface(Scene& scene, TouchTester& tester) {
  LocalizationManager& localization = AddLocalization(scene);
  BackToMenu& back = localization.object().AddComponent<BackToMenu>();
  SceneObject& canvas = AddCanvas(scene);
  UiBuilder ui(scene);

  // Behind everything: the halo, turned with the device and brightened with the pace.
  SceneObject& halo = ui.Node("Halo", canvas);
  UiBuilder::Centered(halo, {0, kHaloY}, {kHaloSize, kHaloSize});
  auto& haloImage = halo.AddComponent<RawImage>();
  haloImage.texture = &scene.engine().System<RhythmHalo>().texture();
  haloImage.raycastTarget = false;
  haloImage.SetColor(Color::black());
  haloImage.SetEnabled(false);  // the turn's carrier; the glow below is what shows
  auto& turn = halo.AddComponent<RotateImage>();
  turn.image = &haloImage;
  turn.touchTester = &tester;
  SceneObject& glowObject = ui.Node("Glow", halo);
  UiBuilder::Fill(glowObject);
  auto& glow = glowObject.AddComponent<RawImage>();
  glow.texture = haloImage.texture;
  glow.raycastTarget = false;
  glow.SetColor(kHaloRest);
  auto& haloGlow = halo.AddComponent<HaloGlow>();
  haloGlow.tester = &tester;
  haloGlow.glow = &glow;

  // The marker's parent spans the whole canvas, 1136 units high and centred, as the tester expects.
  SceneObject& trackArea = ui.Node("Track Area", canvas);
  UiBuilder::Fill(trackArea);
  SceneObject& marker = ui.Node("Marker", trackArea);
  UiBuilder::Centered(marker, {0, kMarkerOffscreenY}, {kMarkerSize, kMarkerSize});
  UiBuilder::AddImage(marker, ImageShape::Circle, pal::kPeach, false);
  tester.helper = &UiBuilder::Rt(marker);

  Text& howTo = ui.Localized("How To", canvas, ids::kRhythmHowTo, kHowToTop, kHowToHeight, pal::kTypeHeading,
                             pal::kMoon, TextAnchor::UpperCenter);
  UiBuilder::TopBand(howTo.object(), kHowToTop, kHowToHeight, pal::kMargin, pal::kMargin);

  SceneObject& hint = ui.Node("Hint", canvas);
  RectTransform& hrt = UiBuilder::Rt(hint);
  hrt.anchorMin = {0, 0.5f};
  hrt.anchorMax = {1, 0.5f};
  hrt.sizeDelta = {-2 * pal::kMargin, kHintHeight};
  hrt.SetAnchoredPosition({0, kHintY});
  Text& hintText = ui.AddText(hint, pal::kTypeHeading, pal::kPeach, TextAnchor::MiddleCenter);
  hintText.SetText("");
  tester.helpText = &hintText;
  // The tester leaves its last word standing after the finger is lifted; on the idle screen it fades.
  hint.AddComponent<IdleFade>().text = &hintText;

  // The touch sensor the sliders edit, and the frame-rate meter that sizes its speed window.
  SceneObject& sensor = ui.Node("Touch Sensor", canvas);
  sensor.AddComponent<TouchSensor>();
  FPSCounter& meter = AddFrameRateReadout(ui, canvas);

  Button& next = BottomButton(ui, "Next Scene", canvas, ids::kNextScene, kNextButtonBottom, kNextButtonSize);
  NextScene& loader = next.object().AddComponent<NextScene>();
  next.onClick.AddListener([&loader] { loader.OnNextScene(); });
  MenuButton(ui, canvas, back, kMenuButtonBottom, kNextButtonSize);

  // The tuning panel and its button are a developer's: they come and go with the readouts (F3).
  SceneObject& tools = ui.Node("Developer Tools", canvas);
  UiBuilder::Fill(tools);
  TiltTester& tilt = scene.CreateObject("Tilt Tester").AddComponent<TiltTester>();
  SceneObject& panel = BuildTuningPanel(ui, tools, tester, tilt);
  auto& panelToggle = *panel.GetComponent<ToggleActive>();
  Button& tuning = BottomButton(ui, "Tuning Button", tools, ids::kTuningToggle, kTuningButtonBottom, kTuningButtonSize);
  tuning.onClick.AddListener([&panelToggle] { panelToggle.Toggle(); });
  meter.object().GetComponentInParent<DeveloperReadouts>()->tools.push_back(&tools);

  FollowAlternateFont(localization, ui.texts());
}

}  // namespace

void BuildRhythmScene(Scene& scene) {
  TouchTester& tester = BuildWorld(scene);
  BuildInterface(scene, tester);
}

}  // namespace lull
