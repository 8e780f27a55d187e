/*
 * Builds, object by object, the two-page screen that the flow and pause tests run against, and
 * hands back plain pointers to the components a test wants to drive or read. Everything is created
 * in one pass, parents before children and components before those that refer to them; the screen
 * flow comes last, since its fields point at almost everything made earlier. The scene owns the
 * objects, so the pointers in the result are good only while the scene lives. Activation and the
 * first frames are left to the caller, which lets FlowFixture adjust components between building
 * and starting.
 */
#include "tests/ui/flow_scene.h"

#include <cstdlib>
#include <vector>

#include "core/fps_counter.h"
#include "core/touch_sensor.h"
#include "effects/blob_renderer.h"
#include "effects/particle_emission.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/testing/tone.h"
#include "ui/image_no_raycast.h"
#include "ui/pause_stats.h"
#include "ui/scroll_offset.h"
#include "ui/ui_flow.h"
#include "ui/ui_intstructions.h"

namespace lull::testing {

namespace {

// A short bell: 0.3 s of a decaying 880 Hz sine. Lives as long as the program, so sources never
// outlive their clip.
const AudioClip& BellClip() {
  // Made on the first call and then shared by the bell and the ambient source. The decay leaves
  // about 0.045 of the initial 0.5 at the end (0.5 × e^(−8 × 0.3)).
  static const AudioClip clip = Sine(880, 0.5f, 0.3f, 8, "bell");
  return clip;
}

// Makes a child with its own RectTransform. Callers that need other anchors or another pivot
// change them on the returned object, after the size and position here have been applied.
SceneObject& Element(Scene& scene, const char* name, SceneObject& parent, Vec2 size, Vec2 pos = {}) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return o;
}

// A text that never catches the pointer (labels over the exercise area).
Text& Label(Scene& scene, const char* name, SceneObject& parent, Vec2 pos, const char* initial = "") {
  SceneObject& o = Element(scene, name, parent, {500, 60}, pos);
  auto& t = o.AddComponent<Text>();
  t.raycastTarget = false;
  t.SetText(initial);
  return t;
}

}  // namespace

// Falls back to a path relative to the working directory when the variable is unset, so a test
// started by hand has to run from the folder that holds "assets".
std::string AssetsDir() {
  const char* d = std::getenv("LULL_ASSETS_DIR");
  return d ? d : "assets";
}

// Which pointers are set depends on the options: sizeEmission stays null with the real emitter,
// and flow, hint and instructions stay null without the screen flow. The other fields are filled
// either way.
FlowScene BuildFlowScene(Scene& scene, const FlowSceneOptions& opt) {
  FlowScene f;

  SceneObject& systems = scene.CreateObject("Systems");
  f.loc = &systems.AddComponent<LocalizationManager>();
  systems.AddComponent<FPSCounter>();

  // The main camera renders the particle field into the blob texture.
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  // The overlay placement test computes with this distance of 20, and the pause zoom treats it as
  // the resting distance: a field of size 40 moves the camera to 60, one of size 10 leaves it at
  // 20.
  cam.transform().localPosition = {0, 0, -20};
  f.camera = &cam.AddComponent<Camera>();
  f.blob = &cam.AddComponent<BlobRenderer>();
  f.blob->randomizeGradient = false;  // white everywhere: the bright case of the hint colour

  SceneObject& emitter = scene.CreateObject("Emitter");
  if (opt.realEmission) {
    auto& ps = emitter.AddComponent<ParticleSystem>();
    ps.main.maxParticles = 200;
    // At 30 particles a second living 3 seconds, about 90 are alive at once, well under the cap of
    // 200.
    ps.main.startLifetime = 3;
    ps.main.startSpeed = 1;
    ps.emission.rateOverTime = 30;
    f.emission = &emitter.AddComponent<ParticleEmission>();
  } else {
    f.sizeEmission = &emitter.AddComponent<SizeEmission>();
    // Both pointers name the same component: one as the shared state that either emitter offers,
    // the other with the SetSize that tests call.
    f.emission = f.sizeEmission;
  }

  SceneObject& sounds = scene.CreateObject("Sounds");
  f.bell = &scene.CreateObject("Bell", &sounds).AddComponent<AudioSource>();
  f.bell->clip = &BellClip();
  f.ambient = &scene.CreateObject("Ambient", &sounds).AddComponent<AudioSource>();
  f.ambient->clip = &BellClip();
  f.ambient->loop = true;

  SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<Canvas>();
  canvasObj.AddComponent<RectTransform>();

  // The sensor registers before the flow, which applies the stored difficulty to it at activation.
  SceneObject& sensorObj = scene.CreateObject("Sensor", &canvasObj);
  f.sensor = &sensorObj.AddComponent<TouchSensor>();
  f.sensor->settings = {{"id_difficulty_easy", 0.5f, 14, 1.2f},
                        {"id_difficulty_medium", 1, 10, 1.1f},
                        {"id_difficulty_hard", 2, 6, 1.05f}};

  // ---- the scroll view: menu page on top, statistics page below ----
  SceneObject& scrollObj = Element(scene, "Scroll", canvasObj, {0, 0});
  scrollObj.GetComponent<RectTransform>()->Stretch();
  f.scroll = &scrollObj.AddComponent<ScrollRect>();
  SceneObject& content = Element(scene, "Content", scrollObj, {0, kContentHeight});
  f.content = content.GetComponent<RectTransform>();
  f.content->anchorMin = {0, 1};
  f.content->anchorMax = {1, 1};
  // With the pivot on the top edge, local heights inside the content count downwards from its top,
  // which is what makes kAboutY negative and lets kStatsRest be derived from it: 1 − 1030 ÷ 1136,
  // about 0.093.
  f.content->pivot = {0.5f, 1};
  f.scroll->content = f.content;

  // The centre lies half a page down (1136 ÷ 2 = 568), so this page covers 0 to −1136 and the
  // statistics page below covers −1136 to −2272, together exactly kContentHeight.
  SceneObject& intro = Element(scene, "Intro", content, {0, 1136}, {0, -568});
  intro.GetComponent<RectTransform>()->anchorMin = {0, 1};
  intro.GetComponent<RectTransform>()->anchorMax = {1, 1};
  f.intro = &intro.AddComponent<CanvasGroup>();
  // While the menu shows, a press anywhere on its page can drag the scroll view; once the overlay
  // has faded out (and is switched off) the exercise area catches nothing and never scrolls.
  intro.AddComponent<Image>().SetColor(Color::clear());
  Text& title = Label(scene, "Title 1", intro, {0, 300}, "lull");
  auto& parallax = title.object().AddComponent<ScrollOffset>();
  parallax.offsetFactor = {0, 200, 0};
  // The capture refers to the component itself, not to the local name, so it stays valid after
  // this function returns, for as long as the component lives. It is bound with or without the
  // screen flow.
  f.scroll->onValueChanged.AddListener([&parallax](Vec2 p) { parallax.OnScroll(p); });

  // The arrow between the pages, 1030 units below the content's top edge (its pivot).
  SceneObject& about = Element(scene, "About", content, {60, 60});
  f.about = about.GetComponent<RectTransform>();
  about.transform().localPosition = {0, kAboutY, 0};
  about.AddComponent<Image>().shape = ImageShape::Arrow;
  f.statsButton = &about.AddComponent<Button>();

  // The statistics page: stored statistics and the settings controls.
  SceneObject& page = Element(scene, "StatsPage", content, {0, 1136}, {0, -1136 - 568});
  page.GetComponent<RectTransform>()->anchorMin = {0, 1};
  page.GetComponent<RectTransform>()->anchorMax = {1, 1};
  page.AddComponent<Image>().SetColor(Color::clear());
  SceneObject& statsLabel = Element(scene, "StatsLabel", page, {300, 300}, {-150, 300});
  SceneObject& statsText = Element(scene, "StatsText", page, {300, 300}, {150, 300});
  // Both columns get the same three rows. They all lie on one spot, as the sensor is given the two
  // parent objects and no layout is set here.
  for (SceneObject* o : {&statsLabel, &statsText})
    for (const char* row : {"Row0", "Row1", "Row2"}) Label(scene, row, *o, {0, 0});
  f.sensor->statsLabel = &statsLabel;
  f.sensor->statsText = &statsText;

  SceneObject& diff = Element(scene, "DifficultySlider", page, {400, 40}, {0, 0});
  diff.AddComponent<Image>();
  f.difficultySlider = &diff.AddComponent<Slider>();
  f.difficultyText = &Label(scene, "DifficultyText", page, {0, 60});
  SceneObject& dur = Element(scene, "DurationSlider", page, {400, 40}, {0, -150});
  dur.AddComponent<Image>();
  f.durationSlider = &dur.AddComponent<Slider>();
  // The range is set while the slider has no listeners, so no change it causes can reach the
  // flow's handler. The top position stands for a session without a limit.
  f.durationSlider->minValue = 1;
  f.durationSlider->maxValue = UIFlow::kUnlimitedMinutes;
  f.durationSlider->wholeNumbers = true;
  f.durationText = &Label(scene, "DurationText", page, {0, -90});
  // This second duration text sits on the menu page, under the group that fades with the menu,
  // unlike the others on the statistics page.
  f.durationText2 = &Label(scene, "DurationText2", intro, {0, 200});
  f.durationOnInfo = &Label(scene, "DurationOnInfo", page, {0, -210});
  f.durationOffInfo = &Label(scene, "DurationOffInfo", page, {0, -270});
  SceneObject& tog = Element(scene, "InstructionsToggle", page, {60, 60}, {0, -350});
  tog.AddComponent<Image>();
  f.instructionsToggle = &tog.AddComponent<Toggle>();

  // ---- overlays on top of the scroll view ----
  SceneObject& last = Element(scene, "Last", canvasObj, {400, 200}, {0, -300});
  f.sensor->lastGroup = &last.AddComponent<CanvasGroup>();
  f.sensor->lastGroup->alpha = 0;
  f.sensor->lastLabel = &Label(scene, "Label", last, {0, 40});
  f.sensor->lastText = &Label(scene, "Value", last, {0, -40});

  SceneObject& instr = Element(scene, "Instructions", canvasObj, {600, 100}, {0, 200});
  f.instructionText = &instr.AddComponent<Text>();
  f.instructionText->raycastTarget = false;
  // The instructions follow the screen flow: without it they are left out too.
  if (opt.withFlow) f.instructions = &instr.AddComponent<UIIntstructions>();
  f.dot = &Element(scene, "Dot", canvasObj, {30, 30}).AddComponent<ImageNoRaycast>();
  f.dot->shape = ImageShape::Circle;
  // The circle and the attention ring are children of the dot, so moving the dot carries both
  // along.
  f.circle = &Element(scene, "Circle", f.dot->object(), {120, 120}).AddComponent<ImageNoRaycast>();
  f.circle->shape = ImageShape::Ring;
  f.attention = &Element(scene, "Attention", f.dot->object(), {240, 240}).AddComponent<ImageNoRaycast>();
  f.attention->shape = ImageShape::Ring;
  // Null when the screen flow is left out; the guide images exist even then.
  if (f.instructions) {
    f.instructions->dot = f.dot;
    f.instructions->circle = f.circle;
    f.instructions->attention = f.attention;
    f.instructions->motionRadius = 150;
  }

  SceneObject& pause = Element(scene, "Pause", canvasObj, {10, 10});
  pause.AddComponent<CanvasGroup>();
  f.pause = &pause.AddComponent<PauseStats>();
  f.sizeText = &Label(scene, "SizeText", pause, {-200, 60});
  f.timeText = &Label(scene, "TimeText", pause, {200, 60});
  f.leftLine = &Element(scene, "LeftLine", pause, {0, 60}).AddComponent<ImageNoRaycast>();
  // The pivots sit on the facing ends, so as the widths grow from 0 the left line extends to the
  // left and the right one to the right. For a field of size 40 the full length is 40 ÷ 60 × 320 −
  // 40, about 173.
  f.leftLine->rectTransform()->pivot = {1, 0.5f};
  f.rightLine = &Element(scene, "RightLine", pause, {0, 60}).AddComponent<ImageNoRaycast>();
  f.rightLine->rectTransform()->pivot = {0, 0.5f};
  f.pause->leftLine = f.leftLine;
  f.pause->rightLine = f.rightLine;
  f.pause->sizeText = f.sizeText;
  f.pause->timeText = f.timeText;

  // Without the flow the controls exist but have no handlers bound, so moving a slider or pressing
  // the arrow reaches nothing.
  if (!opt.withFlow) return f;

  // The hint text carries the screen flow.
  SceneObject& hintObj = Element(scene, "Hint", canvasObj, {600, 80}, {0, -200});
  f.hint = &hintObj.AddComponent<Text>();
  f.hint->raycastTarget = false;
  f.flow = &hintObj.AddComponent<UIFlow>();
  UIFlow& flow = *f.flow;
  flow.introGroup = f.intro;
  flow.scrollRect = f.scroll;
  flow.aboutButton = f.about;
  flow.difficultySlider = f.difficultySlider;
  flow.difficultyText = f.difficultyText;
  flow.durationSlider = f.durationSlider;
  flow.durationText = f.durationText;
  flow.durationText2 = f.durationText2;
  flow.durationOnInfo = f.durationOnInfo;
  flow.durationOffInfo = f.durationOffInfo;
  flow.showInstructions = f.instructionsToggle;
  flow.audioSource = f.ambient;
  flow.bellSource = f.bell;
  flow.instructionText = f.instructionText;

  // The bindings of the scene.
  UIFlow* fp = f.flow;
  // The handlers hold a bare pointer to the flow, so it must live as long as these controls can
  // raise events; here all of them belong to the same scene.
  f.difficultySlider->onValueChanged.AddListener([fp](float v) { fp->OnDifficultyChange(v); });
  f.durationSlider->onValueChanged.AddListener([fp](float v) { fp->OnDurationChange(v); });
  f.instructionsToggle->onValueChanged.AddListener([fp](bool b) { fp->OnInstructionsChange(b); });
  f.statsButton->onClick.AddListener([fp] { fp->OnShowStats(); });
  // Bound before the scene is activated, so the flow hears of the string table's arrival, for
  // which FlowFixture::Start runs three frames.
  f.loc->onLoadComplete.AddListener([fp] { fp->OnLocalizationLoaded(); });
  return f;
}

}  // namespace lull::testing
