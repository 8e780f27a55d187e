// The components that tie the exercise together (the touch sensor, the screen flow, the guided
// instructions) and the callbacks between the controls and them.
#include "app/scenes/cleared_notice.h"
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/exercise_scene.h"
#include "app/scenes/more_settings.h"
#include "app/string_ids.h"
#include "core/touch_sensor.h"
#include "localization/alternate_font_switch.h"
#include "localization/localization_manager.h"
#include "localization/ui_localizer.h"
#include "newsletter/newsletter_controller.h"
#include "platform/net/file_url.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/next_scene.h"
#include "ui/open_url.h"
#include "ui/scale_animation.h"
#include "ui/scroll_offset.h"
#include "ui/ui_flow.h"
#include "ui/ui_intstructions.h"

namespace lull::exercise {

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
  // The health export's line on the statistics page also says when statistics cannot be saved,
  // unless the page has a line of its own for it under the table.
  s.storeErrorText = r.saveNotice ? r.saveNotice : r.healthError;
  s.unsavedNoticeText = r.unsavedNotice;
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
  // One display of the length on the menu: the settings card's.
  f.minutesCountText = ids::kMinutesCount;
  f.duraCountText = ids::kDurationHintCount;
  f.noLimitText = ids::kNoLimit;
  f.durationOnInfo = r.durationOnInfo;
  f.durationOffInfo = r.durationOffInfo;
  f.showInstructions = r.instructionsToggle;
  f.audioSource = r.ambient;
  f.bellSource = r.bell;
  f.instructionText = r.instruction;  // the hint waits while an instruction shows
  f.textBright = pal::kMoon;
  f.textDark = pal::kInk;
  f.cameraNormal = UIFlow::kCameraNormal;  // where the camera was built and the zoom rests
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
      {ids::kTutorial01, 0.0f, 1.8f, false, false, true},   {ids::kTutorial03, 4.0f, 7.0f, true, false, true},
      {ids::kTutorial02, 1.8f, 4.4f, false, false, true},   {ids::kTutorial04, 7.5f, 10.0f, false, true, false},
      {ids::kTutorial05, 10.5f, 14.0f, false, true, false}, {ids::kTutorial06, 17.0f, 21.0f, false, true, false},
      {ids::kTutorial07, 24.0f, 29.0f, false, true, false}, {ids::kTutorial08, 33.0f, 39.0f, false, true, false},
  };
}

void Bind(Scene& scene, const B& b, UIFlow& flow, Refs& r) {
  // What a screen reader's live region speaks as it changes: the invitation, the hint and the
  // guided instruction, the pause's figures, the last result, the sign-up's thanks.
  for (Text* t : {r.introText, r.hint, r.instruction, r.pauseTime, r.pauseSize, r.lastText, r.confirmation})
    if (t) t->announce = true;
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
  MoreSettings* more = r.moreSettings;
  r.moreSettingsButton->onClick.AddListener([more] { more->Open(); });
  more->flow = &flow;
  // One tap asks, a second one clears.
  r.clearButton->onClick.AddListener([&flow] { flow.OnClearTapped(); });
  flow.clearLabel = r.clearButton->object().transform().GetChild(0)->object().GetComponent<UILocalizer>();
  flow.clearConfirmText = ids::kClearSettingsConfirm;
  // Tab walks the page shown; the arrow between the pages belongs to both.
  PageNavigation& pages = flow.pages;
  pages.menuScope = {&r.introGroup->object()};
  pages.statsScope = {r.lastStatsChild->parent(), &r.arrow->object()};
  if (SceneObject* cards = r.moreSettings->object().Find("Sheet/Cards")) pages.sheetScope = {cards};
  ClearedNotice* notice = r.clearedNotice;
  flow.onCleared.AddListener([notice] { notice->Show(); });
  ScrollOffset* parallax = r.titleParallax;
  r.scroll->onValueChanged.AddListener([parallax](Vec2 off) { parallax->OnScroll(off); });

  NewsletterController* news = r.newsletter;
  r.signUpButton->onClick.AddListener([news] { news->OnSignUpButtonTapped(); });
  r.email->onValueChanged.AddListener([news](const std::string&) { news->ValidateInput(); });

  auto& url = r.manualButton->object().AddComponent<OpenURL>();
  // The guide in the program's language, its address made at each tap (the language may have
  // changed). Installed, it is a file beside the shipped folder; in the browser, where there
  // are no file addresses, it is the site's own page, opened in a new tab.
  LocalizationManager* strings = r.localization;
  const std::string assets = scene.engine().files().root();
  url.url.clear();
  r.manualButton->onClick.AddListener([&url, strings, assets] {
    const std::string file = strings ? strings->configFile : std::string("english.xml");
    url.url = ManualUrl(assets, file);
    if (url.url.empty()) url.url = "guide/" + GuidePage(file);
    url.OnOpenURL();
  });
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

}  // namespace lull::exercise
