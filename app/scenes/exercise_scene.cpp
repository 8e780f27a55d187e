#include "app/scenes/exercise_scene.h"

#include <filesystem>
#include <system_error>

#include "app/scenes/app_options.h"
#include "app/scenes/app_sounds.h"
#include "app/scenes/diary_panel.h"
#include "app/scenes/frame_rate_readout.h"
#include "app/scenes/minimum_height.h"
#include "app/scenes/newsletter_offer.h"
#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "audio/audio_fade.h"
#include "core/touch_sensor.h"
#include "effects/blob_renderer.h"
#include "effects/gradient_tint.h"
#include "effects/particle_emission.h"
#include "effects/particle_gravity.h"
#include "effects/smooth_follow.h"
#include "effects/touch_follow.h"
#include "effects/touch_zoom.h"
#include "health/health_kit_mindfulness.h"
#include "localization/fit_width.h"
#include "localization/alternate_font_switch.h"
#include "localization/localization_layout.h"
#include "localization/localization_manager.h"
#include "localization/set_height.h"
#include "localization/ui_localizer.h"
#include "newsletter/newsletter_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/shader_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font_library.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"
#include "ui/hide_if_negative_size.h"
#include "ui/image_no_raycast.h"
#include "ui/next_scene.h"
#include "ui/open_url.h"
#include "ui/pause_stats.h"
#include "ui/scale_animation.h"
#include "ui/scroll_offset.h"
#include "ui/ui_flow.h"
#include "ui/ui_intstructions.h"

namespace lull {

namespace {

using T = ExerciseTuning;
namespace pal = palette;
using B = UiBuilder;

// The reference screen height; every vertical placement below is in these canvas units.
constexpr float kScreen = Canvas::kReferenceHeight;
// Height of the scroll content before the first language load measures the statistics page.
constexpr float kInitialContentHeight = kScreen + 1560;
// Room for the statistics page's column, more than its elements take in any language.
constexpr float kStatsColumnHeight = 3000;

// What the builders hand each other for the cross references.
struct Refs {
  Camera* particleCamera = nullptr;
  AudioSource* ambient = nullptr;
  AudioSource* bell = nullptr;
  LocalizationManager* localization = nullptr;
  HealthKitMindfulness* health = nullptr;
  NewsletterController* newsletter = nullptr;

  RawImage* blobView = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  CanvasGroup* introGroup = nullptr;
  RectTransform* arrow = nullptr;
  Button* arrowButton = nullptr;
  Text* introText = nullptr;
  Slider* difficultySlider = nullptr;
  Text* difficultyName = nullptr;
  Slider* durationSlider = nullptr;
  Text* durationValue = nullptr;
  Text* durationSmall = nullptr;
  Text* durationOnInfo = nullptr;
  Text* durationOffInfo = nullptr;
  Toggle* instructionsToggle = nullptr;
  ScrollOffset* titleParallax = nullptr;
  ScaleAnimation* durationPop = nullptr;
  ScaleAnimation* checkPop = nullptr;
  CanvasGroup* lastGroup = nullptr;
  Text* lastLabel = nullptr;
  Text* lastText = nullptr;

  SceneObject* statsLabel = nullptr;
  SceneObject* statsText = nullptr;
  Button* clearButton = nullptr;
  Button* manualButton = nullptr;
  Button* nextButton = nullptr;
  Button* signUpButton = nullptr;
  InputField* email = nullptr;
  Text* confirmation = nullptr;
  std::vector<SceneObject*> newsletterParts;  // shown only with the form
  Text* healthError = nullptr;
  SceneObject* lastStatsChild = nullptr;

  Image* dot = nullptr;
  Image* circle = nullptr;
  Image* attention = nullptr;
  Text* hint = nullptr;
  Text* instruction = nullptr;
  Image* leftLine = nullptr;
  Image* rightLine = nullptr;
  Text* pauseTime = nullptr;
  Text* pauseSize = nullptr;
};

// ---- the 3D side: cameras, particles, sound ------------------------------------------------

void BuildCameras(Scene& scene, Refs& r) {
  const uint32_t particleBit = Camera::LayerBit(T::kParticleLayer);

  // The camera creeps toward the field during a long touch and returns quickly once the finger is
  // up, so it is back at the menu distance (UIFlow.cameraNormal) when the menu starts to fade in and
  // takes the camera over.
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 0, -20};
  auto& zoom = cam.AddComponent<TouchZoom>();
  zoom.near = T::kZoomNear;
  zoom.far = T::kZoomFar;
  zoom.smoothIn = 14;    // a time constant of 14 s: half the way in after 10 s of touch
  zoom.smoothOut = 0.35f;  // 95 % of the way back within the 1 s lift timeout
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
  const GradientColorKey colors[] = {{pal::kPeach, 0},     {pal::kRose, 0.28f},    {pal::kLavender, 0.55f},
                                     {pal::kApricot, 0.8f}, {pal::kPeach, 1}};
  const GradientAlphaKey alphas[] = {{1, 0}, {1, 1}};
  blob.gradient.SetKeys(colors, alphas);
  blob.gradientSpeed = 0.012f;   // one cycle in about 80 s while nobody touches
  blob.gradientSpread = 0.3f;    // top and bottom colours more than a key apart: a visible blend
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
  fade.fadeSpeed = 2.5f;          // the pad swells in over two and a half seconds
  fade.randomPlayPosition = true; // each session starts somewhere new, and times "session_start"
  r.ambient = &ambient;

  SceneObject& bellObj = scene.CreateObject("Bell", &root);
  auto& bell = bellObj.AddComponent<AudioSource>();
  bell.clip = &sounds.bell();
  bell.volume = 0.8f;
  r.bell = &bell;
}

void BuildServices(Scene& scene, Refs& r) {
  SceneObject& s = scene.CreateObject("Services");
  r.localization = &s.AddComponent<LocalizationManager>();
  r.health = &s.AddComponent<HealthKitMindfulness>();
}

// ---- the menu page -------------------------------------------------------------------------

// A row of a caption on the left and a value on the right whose width fits the widest of the
// value's possible texts in the loaded language (FitWidth), so the caption gets the rest.
Text& CaptionValueRow(B& b, SceneObject& card, const char* name, const char* captionKey, float top,
                      std::initializer_list<const char*> valueKeys) {
  SceneObject& row = b.Node(name, card);
  B::TopBand(row, top, 40, pal::kCardPadding, pal::kCardPadding);
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.spacing = 16;
  h.childForceExpandWidth = false;
  h.childControlHeight = true;

  SceneObject& caption = b.Node("Caption", row);
  b.Localize(b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, true), captionKey);
  caption.AddComponent<LayoutElement>().flexibleWidth = 1;

  SceneObject& value = b.Node("Value", row);
  Text& v = b.AddText(value, pal::kTypeRow, pal::kPeach, TextAnchor::MiddleRight, true);
  v.SetWrapping(false);
  value.AddComponent<LayoutElement>();
  auto& fit = value.AddComponent<FitWidth>();
  for (const char* k : valueKeys) fit.keyLookUp.emplace_back(k);
  return v;
}

// A localized text in a band of its parent, inset by the column margins.
Text& ColumnText(B& b, const char* name, SceneObject& parent, const char* key, float top, float height, int size,
                 Color color, TextAnchor align, bool raycast, float inset = pal::kMargin) {
  Text& t = b.Localized(name, parent, key, top, height, size, color, align, raycast);
  B::TopBand(t.object(), top, height, inset, inset);
  return t;
}

void BuildSettingsCard(B& b, SceneObject& intro, Refs& r) {
  SceneObject& card = b.Node("Settings", intro);
  B::TopBand(card, -528, 368, pal::kCardMargin, pal::kCardMargin);
  Image& bg = B::AddImage(card, ImageShape::RoundedRect, pal::kCard, true);
  bg.cornerRadius = 28;

  const float pad = pal::kCardPadding;
  r.difficultyName = &CaptionValueRow(b, card, "Difficulty", ids::kDifficulty, -18,
                                      {ids::kDifficultyEasy, ids::kDifficultyMedium, ids::kDifficultyHard});
  SceneObject* fill = nullptr;
  r.difficultySlider = &b.MakeSlider("Difficulty Slider", card, -60, 44, pad, pad, &fill);
  fill->AddComponent<HideIfNegativeSize>();

  r.durationValue = &CaptionValueRow(b, card, "Duration", ids::kDuration, -114, {"30 id_minutes", "\u221E id_minutes"});
  r.durationSlider = &b.MakeSlider("Duration Slider", card, -156, 44, pad, pad, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  r.durationSlider->minValue = 1;
  r.durationSlider->maxValue = UIFlow::kUnlimitedMinutes;  // the last step means no limit
  r.durationSlider->wholeNumbers = true;
  r.durationPop = &r.durationValue->object().AddComponent<ScaleAnimation>();
  r.durationPop->startScale = 0.85f;

  // The two explanations share one place; the screen flow cross-fades them with the setting.
  r.durationOnInfo = &ColumnText(b, "Duration On Info", card, ids::kDurationOnInfo, -204, 66, pal::kTypeSmall,
                                 pal::kMist, TextAnchor::MiddleCenter, true, pad);
  r.durationOffInfo = &ColumnText(b, "Duration Off Info", card, ids::kDurationOffInfo, -204, 66, pal::kTypeSmall,
                                  pal::kMist, TextAnchor::MiddleCenter, true, pad);

  SceneObject& rule = b.Node("Rule", card);
  B::TopBand(rule, -276, 2, pad, pad);
  B::AddImage(rule, ImageShape::Rect, pal::kLine, false);
  rule.AddComponent<HideIfNegativeSize>();

  constexpr float kToggle = 64;
  Text& label = ColumnText(b, "Instructions Label", card, ids::kInstructions, -286, kToggle, pal::kTypeRow,
                           pal::kMoon, TextAnchor::MiddleLeft, true, pad);
  B::TopBand(label.object(), -286, kToggle, pad, pad + 100);
  SceneObject* check = nullptr;
  r.instructionsToggle = &b.MakeToggle("Instructions Toggle", card, -286, kToggle, pad - 8, &check);
  r.checkPop = &check->AddComponent<ScaleAnimation>();
  r.checkPop->startScale = 0.8f;
}

void BuildLastResult(B& b, SceneObject& intro, Refs& r) {
  // Fades in for a few seconds after a stored session, over the empty middle of the page; it never
  // catches the pointer, so a press on it starts the next session.
  SceneObject& group = b.Node("Last Result", intro);
  B::TopBand(group, -296, 100, pal::kMargin, pal::kMargin);
  r.lastGroup = &group.AddComponent<CanvasGroup>();
  r.lastGroup->alpha = 0;
  r.lastGroup->blocksRaycasts = false;

  b.Localized("Heading", group, ids::kLastResult, 0, 32, pal::kTypeSmall, pal::kDim, TextAnchor::MiddleCenter);

  auto half = [&](const char* name, bool left) -> Text& {
    SceneObject& o = b.Node(name, group);
    RectTransform& rt = B::Rt(o);
    rt.anchorMin = {left ? 0.f : 0.5f, 1};
    rt.anchorMax = {left ? 0.5f : 1.f, 1};
    rt.pivot = {0.5f, 1};
    rt.SetOffsets({left ? 0.f : 10.f, -98}, {left ? -10.f : 0.f, -36});
    return b.AddText(o, left ? pal::kTypeBody : pal::kTypeValue, left ? pal::kMist : pal::kMoon,
                     left ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
  };
  r.lastLabel = &half("Label", true);
  r.lastText = &half("Value", false);
  r.lastText->SetWrapping(false);
  r.lastText->SetText("");
}

void BuildMenuPage(B& b, SceneObject& content, Refs& r) {
  SceneObject& page = b.Node("Menu Page", content);
  B::TopBand(page, 0, kScreen);

  // The overlay that fades with the menu. Its pivot is the content's top centre, the origin of the
  // arrow's position (UIFlow places it at (0, -1030 - 70 b)).
  SceneObject& intro = b.Node("Intro Group", page);
  B::TopBand(intro, 0, kScreen);
  r.introGroup = &intro.AddComponent<CanvasGroup>();
  r.introGroup->alpha = 0;

  // Dims the blob a little behind the menu; drawn but never hit, so the empty page starts the exercise.
  SceneObject& shade = b.Node("Shade", intro);
  B::Fill(shade);
  shade.AddComponent<ImageNoRaycast>().SetColor(pal::kShade);

  // The title floats: ScrollOffset adds kTitleParallax × the scroll position to the place it has at
  // the first scroll report (position 1, at rest), so it is built that far below its place.
  Text& title = ColumnText(b, "Title 1", intro, ids::kExerciseTitle, -44 - T::kTitleParallax, 110, pal::kTypeTitle,
                           pal::kMoon, TextAnchor::MiddleCenter, true);
  r.titleParallax = &title.object().AddComponent<ScrollOffset>();
  r.titleParallax->offsetFactor = {0, T::kTitleParallax, 0};

  ColumnText(b, "How To", intro, ids::kExerciseHowTo, -158, 114, pal::kTypeBody, pal::kMist, TextAnchor::UpperCenter,
             true);
  BuildLastResult(b, intro, r);

  // The resting field glows in the empty middle (centred 330 units below the top, see
  // kRestingField); the invitation pulses (UIIntstructions drives its alpha) below it, in a band
  // with room for two lines, where a press still begins the session; under it the chosen length.
  r.introText = &ColumnText(b, "Intro", intro, ids::kIntro, -396, 86, 29, pal::kMoon, TextAnchor::MiddleCenter, false);
  Text& small = b.Label("Duration Small", intro, -482, 34, pal::kTypeSmall, pal::kDim, TextAnchor::MiddleCenter);
  B::TopBand(small.object(), -482, 34, pal::kMargin, pal::kMargin);
  r.durationSmall = &small;

  BuildSettingsCard(b, intro, r);

  ColumnText(b, "Stats Caption", intro, ids::kShowStats, -912, 34, pal::kTypeSmall, pal::kMist,
             TextAnchor::MiddleCenter, true);
  SceneObject& arrow = b.Node("Arrow", intro);
  RectTransform& art = B::Rt(arrow);
  art.anchorMin = art.anchorMax = {0.5f, 1};
  art.pivot = {0.5f, 0.5f};
  art.sizeDelta = {76, 44};
  art.SetAnchoredPosition({0, T::kArrowY});
  Image& chevron = B::AddImage(arrow, ImageShape::Arrow, Color{pal::kMoon.r, pal::kMoon.g, pal::kMoon.b, 0.85f}, true);
  chevron.thickness = 5;
  r.arrowButton = &arrow.AddComponent<Button>();
  r.arrowButton->targetGraphic = &chevron;
  r.arrow = &art;
}

// ---- the statistics page ------------------------------------------------------------------

// A child of a vertical layout with a fixed height.
void FixedHeight(SceneObject& o, float h) { o.AddComponent<LayoutElement>().preferredHeight = h; }

Text& StatsText(B& b, const char* name, SceneObject& page, const char* key, int size, Color color) {
  SceneObject& o = b.Node(name, page);
  Text& t = b.AddText(o, size, color, TextAnchor::MiddleCenter, true);
  if (key) b.Localize(t, key);
  return t;
}

void BuildStatsTable(B& b, SceneObject& page, Refs& r) {
  constexpr float kRow = 64, kPad = 18;
  SceneObject& card = b.Node("Table", page);
  FixedHeight(card, 3 * kRow + 2 * kPad);
  Image& bg = B::AddImage(card, ImageShape::RoundedRect, pal::kCard, true);
  bg.cornerRadius = 24;
  card.AddComponent<GradientTint>();  // opaque, in a darkened blob colour

  auto column = [&](const char* name, float from, float to, TextAnchor align, int size, Color color) {
    SceneObject& col = b.Node(name, card);
    RectTransform& rt = B::Rt(col);
    rt.anchorMin = {from, 0};
    rt.anchorMax = {to, 1};
    rt.SetOffsets({from == 0 ? pal::kCardPadding : 8.f, kPad}, {to == 1 ? -pal::kCardPadding : -8.f, -kPad});
    // TouchSensor fills children 0, 1, 2: count, total time, longest time.
    for (const char* row : {"Count", "Total", "Longest"}) {
      SceneObject& cell = b.Node(row, col);
      B::TopBand(cell, -kRow * static_cast<float>(col.transform().children().size() - 1), kRow);
      b.AddText(cell, size, color, align, true).SetText("");
    }
    return &col;
  };
  r.statsLabel = column("Labels", 0, 0.6f, TextAnchor::MiddleLeft, pal::kTypeSmall, pal::kMist);
  r.statsText = column("Values", 0.6f, 1, TextAnchor::MiddleRight, pal::kTypeBody, pal::kMoon);
}

Button& StatsButton(B& b, const char* name, SceneObject& page, const char* key) {
  Button& button = b.MakeButton(name, page, key, 0, 60, 0, 0);
  FixedHeight(button.object(), 60);
  return button;
}

void BuildStatsPage(B& b, SceneObject& content, Refs& r) {
  // The page's ground, from the page's top to the content's bottom (which SetHeight moves): it
  // catches the pointer everywhere, so a drag anywhere on the page moves the pages.
  SceneObject& ground = b.Node("Stats Ground", content);
  B::Rt(ground).Stretch({0, 0}, {0, -kScreen});
  Image& g = B::AddImage(ground, ImageShape::RoundedRect, Color{pal::kNight.r, pal::kNight.g, pal::kNight.b, 0.72f}, true);
  g.cornerRadius = 40;

  // The column is taller than anything it holds, so the layout never squeezes a text; the content
  // ends below its last element (SetHeight).
  SceneObject& page = b.Node("Stats Page", content);
  B::TopBand(page, -kScreen, kStatsColumnHeight);
  auto& col = page.AddComponent<VerticalLayoutGroup>();
  col.padding = {pal::kMargin, pal::kMargin, 64, 40};
  col.spacing = 18;
  col.childAlignment = TextAnchor::UpperCenter;
  col.childForceExpandHeight = false;

  StatsText(b, "Stats Title", page, ids::kStatsTitle, 40, pal::kMoon);
  BuildStatsTable(b, page, r);
  BuildDiaryPanel(b, page);
  r.clearButton = &StatsButton(b, "Clear Button", page, ids::kClearSettings);

  SceneObject& gap = b.Node("Gap", page);
  FixedHeight(gap, 12);
  r.newsletterParts = {&gap,
                       &StatsText(b, "Newsletter Title", page, ids::kNewsletterTitle, pal::kTypeHeading, pal::kMoon).object(),
                       &StatsText(b, "Newsletter Info", page, ids::kNewsletterInfo, pal::kTypeSmall, pal::kMist).object()};
  r.email = &b.MakeInputField("Email", page, ids::kNewsletterPlaceholder, 0, 64, 0, 0);
  FixedHeight(r.email->object(), 64);
  r.signUpButton = &StatsButton(b, "Sign Up Button", page, ids::kNewsletterSignUp);
  r.signUpButton->interactable = false;  // until the field holds a valid address
  r.confirmation = &StatsText(b, "Confirmation", page, nullptr, pal::kTypeBody, pal::kPeach);
  r.confirmation->SetText(ids::kNewsletterThankYou);

  FixedHeight(b.Node("Gap 2", page), 12);
  StatsText(b, "About", page, ids::kAbout, pal::kTypeSmall, pal::kMist);
  r.manualButton = &StatsButton(b, "Manual Button", page, ids::kOpenManual);
  r.healthError = &StatsText(b, "Health Error", page, nullptr, pal::kTypeSmall, pal::kDim);
  r.healthError->SetText("");
  r.nextButton = &StatsButton(b, "Next Scene Button", page, ids::kNextScene);
  r.lastStatsChild = &r.nextButton->object();
}

// ---- over the blob: guide, instruction, hint, pause overlay --------------------------------

void BuildGuide(B& b, SceneObject& canvas, Refs& r) {
  SceneObject& guide = b.Node("Guide", canvas);
  B::Fill(guide);

  auto shape = [&](const char* name, SceneObject& parent, Vec2 pos, float size, ImageShape s, float thickness) {
    SceneObject& o = b.Node(name, parent);
    B::Centered(o, pos, {size, size});
    auto& img = o.AddComponent<ImageNoRaycast>();
    img.shape = s;
    img.thickness = thickness;
    img.SetColor(Color::clear());
    return &img;
  };
  // The ring and the attention pulse are children of the dot, so they travel with it.
  r.dot = shape("Dot", guide, T::kGuideCentre, 28, ImageShape::Circle, 0);
  r.circle = shape("Circle", r.dot->object(), {0, 0}, T::kCircleDiameter, ImageShape::Ring, 3);
  r.attention = shape("Attention", r.dot->object(), {0, 0}, 340, ImageShape::Ring, 2);
}

void BuildPauseOverlay(B& b, SceneObject& canvas, Refs& r) {
  SceneObject& o = b.Node("Pause Stats", canvas);
  // A little below the centre, leaving the upper third to the instruction shown above the field.
  B::Centered(o, {0, -40}, {0, 0});
  o.AddComponent<CanvasGroup>().alpha = 0;

  // A dark card behind the figures, so they read over the grown field they sit on.
  SceneObject& backdrop = b.Node("Backdrop", o);
  B::Centered(backdrop, {0, 4}, {440, 384});
  auto& card = backdrop.AddComponent<ImageNoRaycast>();
  card.shape = ImageShape::RoundedRect;
  card.cornerRadius = 96;
  card.SetColor({pal::kNight.r, pal::kNight.g, pal::kNight.b, 0.86f});

  auto text = [&](const char* name, const char* key, float y, float h, int size, Color color) -> Text& {
    SceneObject& t = b.Node(name, o);
    B::Centered(t, {0, y}, {400, h});
    Text& txt = b.AddText(t, size, color, TextAnchor::MiddleCenter);
    if (key) b.Localize(txt, key);
    else txt.SetText("");
    return txt;
  };
  text("Title", ids::kOverlayTitle, 150, 44, pal::kTypeSmall + 4, pal::kMoon);
  // The caption and the figure keep apart even in the scripts whose lines run taller.
  text("Time Caption", ids::kTimeStat, 104, 34, pal::kTypeSmall, pal::kMist);
  r.pauseTime = &text("Time Text", nullptr, 46, 60, 44, pal::kMoon);
  r.pauseTime->SetWrapping(false);
  r.pauseSize = &text("Size Text", nullptr, -70, 44, pal::kTypeBody, pal::kMoon);
  text("Hint", ids::kOverlayHint, -150, 36, pal::kTypeSmall, pal::kMist);

  // Each line is an invisible box the overlay sizes (e × L wide, 60 high) holding a hairline along
  // its middle and a dot at its outer end.
  auto line = [&](const char* name, bool left) {
    SceneObject& l = b.Node(name, o);
    RectTransform& rt = B::Rt(l);
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {left ? 1.f : 0.f, 0.5f};
    rt.sizeDelta = {0, 60};
    rt.SetAnchoredPosition({left ? -14.f : 14.f, -10});
    auto& box = l.AddComponent<ImageNoRaycast>();
    box.SetColor(Color::clear());
    SceneObject& stroke = b.Node("Stroke", l);
    RectTransform& srt = B::Rt(stroke);
    srt.anchorMin = {0, 0.5f};
    srt.anchorMax = {1, 0.5f};
    srt.sizeDelta = {0, 3};
    stroke.AddComponent<ImageNoRaycast>().SetColor({pal::kMoon.r, pal::kMoon.g, pal::kMoon.b, 0.7f});
    SceneObject& cap = b.Node("Cap", l);
    RectTransform& crt = B::Rt(cap);
    crt.anchorMin = crt.anchorMax = {left ? 0.f : 1.f, 0.5f};
    crt.sizeDelta = {12, 12};
    auto& capImg = cap.AddComponent<ImageNoRaycast>();
    capImg.shape = ImageShape::Circle;
    capImg.SetColor(pal::kPeach);
    return &box;
  };
  r.leftLine = line("Left Line", true);
  r.rightLine = line("Right Line", false);

  auto& pause = o.AddComponent<PauseStats>();
  pause.leftLine = r.leftLine;
  pause.rightLine = r.rightLine;
  pause.timeText = r.pauseTime;
  pause.sizeText = r.pauseSize;
  pause.zoomFactor = 1.5f;
}

SceneObject& BuildCanvas(Scene& scene, B& b, Refs& r) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();

  // The sensor's object comes before the flow's (the hint), so that the sensor registers first and
  // the menu's activation hands it the stored difficulty before the first frame, whatever becomes
  // of the language load.
  SceneObject& sensor = b.Node("Touch Sensor", canvas);
  B::Fill(sensor);

  // The blob field, under everything; it never catches the pointer.
  SceneObject& view = b.Node("Blob View", canvas);
  B::Fill(view);
  r.blobView = &view.AddComponent<RawImage>();
  r.blobView->raycastTarget = false;

  SceneObject& instr = b.Node("Instruction", canvas);
  // Narrower than the narrowest screen: a text floating over the guide dot at the ends of its
  // figure-eight leaves the screen as little as possible.
  B::Centered(instr, {0, 290}, {360, 180});
  r.instruction = &b.AddText(instr, pal::kTypeGuide, pal::kMoon, TextAnchor::MiddleCenter);
  r.instruction->SetText("");

  SceneObject& hint = b.Node("Hint", canvas);
  B::TopBand(hint, -96, 110, pal::kMargin, pal::kMargin);
  r.hint = &b.AddText(hint, pal::kTypeHeading - 4, pal::kMoon, TextAnchor::MiddleCenter);
  r.hint->SetText("");

  SceneObject& scrollObj = b.Node("Scroll View", canvas);
  B::Fill(scrollObj);
  r.scroll = &scrollObj.AddComponent<ScrollRect>();
  r.scroll->vertical = true;
  r.scroll->horizontal = false;
  SceneObject& content = b.Node("Content", scrollObj);
  r.content = &B::TopBand(content, 0, kInitialContentHeight);
  r.scroll->content = r.content;
  BuildMenuPage(b, content, r);
  BuildStatsPage(b, content, r);
  auto& height = content.AddComponent<SetHeight>();
  height.lastChild = &B::Rt(*r.lastStatsChild);
  height.spaceAfter = 110;
  // The statistics page rests with the content moved up by the arrow's distance from its top.
  content.AddComponent<MinimumHeight>().minHeight = kScreen - T::kArrowY;

  BuildGuide(b, canvas, r);
  BuildPauseOverlay(b, canvas, r);
  AddFrameRateReadout(b, canvas);
  return sensor;
}

// ---- the components that tie it together ---------------------------------------------------

void AddSensor(SceneObject& o, Refs& r) {
  auto& s = o.AddComponent<TouchSensor>();
  for (const auto& p : T::kPresets) s.settings.push_back({p.name, p.minSpeed, p.maxSpeed, p.hardSpeedLimit});
  s.displayTwoFingerPause = true;
  // The size figures come with fixed English captions; the statistics show times only.
  s.displaySizeStats = false;
  s.statsTime = 6;
  s.statsLabel = r.statsLabel;
  s.statsText = r.statsText;
  s.lastGroup = r.lastGroup;
  s.lastLabel = r.lastLabel;
  s.lastText = r.lastText;
  // The health export's line on the statistics page also says when statistics cannot be saved.
  s.storeErrorText = r.healthError;
}

UIFlow& AddFlow(Refs& r) {
  auto& f = r.hint->object().AddComponent<UIFlow>();
  f.introGroup = r.introGroup;
  f.scrollRect = r.scroll;
  f.aboutButton = r.arrow;
  f.difficultySlider = r.difficultySlider;
  f.difficultyText = r.difficultyName;
  f.durationSlider = r.durationSlider;
  f.durationText = r.durationValue;
  f.durationText2 = r.durationSmall;
  f.durationOnInfo = r.durationOnInfo;
  f.durationOffInfo = r.durationOffInfo;
  f.showInstructions = r.instructionsToggle;
  f.audioSource = r.ambient;
  f.bellSource = r.bell;
  f.instructionText = r.instruction;  // the hint waits while an instruction shows
  f.textBright = pal::kMoon;
  f.textDark = pal::kInk;
  f.cameraNormal = {0, 0, -20};
  f.cameraClose = {0, 0, -8};
  f.cameraFocus = 16;  // a body edge a density step of 1/16 wide: crisp yet soft
  f.cameraBlur = 2.5f;
  return f;
}

void AddInstructions(Refs& r) {
  auto& u = r.instruction->object().AddComponent<UIIntstructions>();
  u.dot = r.dot;
  u.circle = r.circle;
  u.attention = r.attention;
  u.introText = r.introText;
  u.motionRadius = T::kMotionRadius;
  u.origin = {0, 290, 0};
  u.mouseOffset = {0, 230, 0};  // above the finger and the young field, where the hand does not cover it
  // Size ranges follow the growth of the progress emitter (0.3 size units per second at a good
  // pace, so a step lasts several seconds): the first three teach the exercise near the finger
  // (hidden when guided instructions are off), the guide step leading with the dot; it begins
  // after the first ten seconds, once the hint has stopped naming the pause length. The rest show
  // quietly above the field, with gaps of silence between them.
  //
  // The guide step comes before the step it follows in the array: where both ranges match, the
  // later one wins, so the guide begins at 4.4, where "move slowly" has been passed, and holds
  // down to 4.0. The switch to the dot costs the size a little (the sensor measures one jump from
  // the finger to the dot, too fast for half a second); the overlap keeps that dip from ending
  // the guide as soon as it began.
  //            text            min   max   circle white  follow
  u.instructions = {
      {ids::kTutorial01, 0.0f, 1.8f, false, false, true},
      {ids::kTutorial03, 4.0f, 7.0f, true, false, true},
      {ids::kTutorial02, 1.8f, 4.4f, false, false, true},
      {ids::kTutorial04, 7.5f, 10.0f, false, true, false},
      {ids::kTutorial05, 10.5f, 14.0f, false, true, false},
      {ids::kTutorial06, 17.0f, 21.0f, false, true, false},
      {ids::kTutorial07, 24.0f, 29.0f, false, true, false},
      {ids::kTutorial08, 33.0f, 39.0f, false, true, false},
  };
}

void Bind(Scene& scene, const B& b, UIFlow& flow, Refs& r) {
  r.difficultySlider->onValueChanged.AddListener([&flow](float v) { flow.OnDifficultyChange(v); });
  ScaleAnimation* durationPop = r.durationPop;
  r.durationSlider->onValueChanged.AddListener([&flow, durationPop](float v) {
    flow.OnDurationChange(v);
    durationPop->Animate();
  });
  ScaleAnimation* checkPop = r.checkPop;
  r.instructionsToggle->onValueChanged.AddListener([&flow, checkPop](bool on) {
    flow.OnInstructionsChange(on);
    checkPop->Animate();
  });
  r.arrowButton->onClick.AddListener([&flow] { flow.OnShowStats(); });
  // One tap asks, a second one clears.
  r.clearButton->onClick.AddListener([&flow] { flow.OnClearTapped(); });
  flow.clearLabel = r.clearButton->object().transform().GetChild(0)->object().GetComponent<UILocalizer>();
  flow.clearConfirmText = ids::kClearSettingsConfirm;
  ScrollOffset* parallax = r.titleParallax;
  r.scroll->onValueChanged.AddListener([parallax](Vec2 off) { parallax->OnScroll(off); });

  NewsletterController* news = r.newsletter;
  r.signUpButton->onClick.AddListener([news] { news->OnSignUpButtonTapped(); });
  r.email->onValueChanged.AddListener([news](const std::string&) { news->ValidateInput(); });

  auto& url = r.manualButton->object().AddComponent<OpenURL>();
  url.url = ManualUrl(scene.engine().files().root());
  r.manualButton->interactable = !url.url.empty();
  r.manualButton->onClick.AddListener([&url] { url.OnOpenURL(); });
  auto& next = r.nextButton->object().AddComponent<NextScene>();
  r.nextButton->onClick.AddListener([&next] { next.OnNextScene(); });

  // After every load, whatever its outcome, every text takes the font the table asks for, at its
  // own size (UILocalizer's own switch would force one size on all).
  LocalizationManager* loc = r.localization;
  loc->object().AddComponent<AlternateFontSwitch>().texts = b.texts();
  // After each clean load: the flow refreshes the difficulty name and the minutes word, and the
  // hints take their templates from the table.
  loc->onLoadComplete.AddListener([&flow, loc] {
    flow.duraText = loc->GetString(ids::kDurationHint);
    flow.duraText2 = loc->GetString(ids::kDurationHintUnlimited);
    flow.OnLocalizationLoaded();
  });
}

}  // namespace

std::string ManualUrl(const std::string& assetsRoot) {
  namespace fs = std::filesystem;
  if (assetsRoot.empty()) return {};
  std::error_code ec;
  const fs::path assets = fs::weakly_canonical(fs::path(assetsRoot), ec);
  if (ec) return {};
  for (const fs::path& cand : {assets.parent_path() / "README.md",
                               assets.parent_path().parent_path() / "doc" / "lull" / "README.md"}) {
    if (!fs::is_regular_file(cand, ec)) continue;
    // Percent-encode everything but the unreserved characters and the separators, so a folder
    // with a space or a '#' still names the file.
    std::string url = "file://";
    static const char* kHex = "0123456789ABCDEF";
    for (unsigned char c : cand.string()) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                         c == '-' || c == '_' || c == '.' || c == '~';
      if (plain) {
        url += static_cast<char>(c);
      } else {
        url += '%';
        url += kHex[c >> 4];
        url += kHex[c & 15];
      }
    }
    return url;
  }
  return {};
}

void BuildExerciseScene(Scene& scene) {
  Refs r;
  UiBuilder b(scene);
  BuildServices(scene, r);
  BuildCameras(scene, r);
  BuildParticles(scene);
  BuildSound(scene, r);
  SceneObject& sensorObj = BuildCanvas(scene, b, r);

  r.particleCamera->object().GetComponent<BlobRenderer>()->targetImage = r.blobView;

  auto& news = r.email->object().parent()->AddComponent<NewsletterController>();
  news.signUpButton = r.signUpButton;
  news.inputField = r.email;
  news.confirmationText = r.confirmation;
  news.url = scene.engine().System<AppOptions>().newsletterUrl;
  news.thankYou = ids::kNewsletterThankYou;
  news.error = ids::kNewsletterError;
  r.newsletter = &news;
  auto& offer = news.object().AddComponent<NewsletterOffer>();
  offer.form = &news;
  offer.parts = r.newsletterParts;

  r.health->errorLabel = r.healthError;

  AddSensor(sensorObj, r);
  UIFlow& flow = AddFlow(r);
  AddInstructions(r);
  Bind(scene, b, flow, r);
}

}  // namespace lull
