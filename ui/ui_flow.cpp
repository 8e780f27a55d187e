#include "ui/ui_flow.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "effects/blob_renderer.h"
#include "localization/counted_text.h"
#include "localization/localization_manager.h"
#include "localization/ui_localizer.h"
#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "util/tween_utils.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {

constexpr float kSessionStartHint = 10;  // seconds of a session during which the hint names its length
constexpr size_t kScratch = 256;         // bytes reserved for the hint and the duration label
// Below this alpha a text sharing the hint's place counts as gone: the hint may take the place.
constexpr float kPlaceFree = 0.01f;
constexpr float kPauseGiveWayRate = 2;  // per second of real time: the hint's return after a pause

// ITU-R BT.601 luma of a colour's red, green and blue.
float Luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// ---- handlers ----

void UIFlow::OnDifficultyChange(float f) {
  // NaN would be stored and spread to the speed band; it is taken as "no change".
  if (std::isnan(f)) f = difficulty;
  f = mathf::Clamp01(f);
  if (f != difficulty) engine().settings().SetFloat(keyDifficulty, f);
  difficulty = f;
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (difficultyText && sensor) difficultyText->SetText(sensor->DifficultyName(f));
  if (difficultySlider) difficultySlider->SetValue(f);
  if (sensor) sensor->ApplyDifficulty(f);
}

void UIFlow::OnDurationChange(float f) {
  if (std::isnan(f)) f = duration;
  if (f != duration) engine().settings().SetFloat(keyDuration, f);
  duration = f;
  useDuration = f < kUnlimitedMinutes;
  if (durationSlider) durationSlider->SetValue(f);

  // Whole minutes, halves to even.
  LocalizationManager* loc = LocalizationManager::Of(engine());
  const float whole = mathf::RoundToEven(duration);
  if (loc && !minutesCountText.empty() && (useDuration || !noLimitText.empty())) {
    if (useDuration) CountedText(*loc, minutesCountText, static_cast<long long>(whole), durationLabel_);
    else
      durationLabel_.assign(loc->GetString(noLimitText));
    if (durationText) durationText->SetText(durationLabel_);
    if (durationText2) durationText2->SetText(durationLabel_);
    return;
  }
  // At least two digits; then the minutes word.
  if (useDuration) {
    char number[48];
    std::snprintf(number, sizeof number, "%02.0f", static_cast<double>(whole == 0 ? 0.f : whole));  // no "-0"
    durationLabel_.assign(number);
  } else {
    durationLabel_.assign("\u221E");
  }
  durationLabel_.append(" ");
  durationLabel_.append(Localized("id_minutes"));
  if (durationText) durationText->SetText(durationLabel_);
  if (durationText2) durationText2->SetText(durationLabel_);
}

void UIFlow::OnInstructionsChange(bool b) {
  if (b != enableInstructions) engine().settings().SetInt(keyInstructions, b ? 1 : 0);
  enableInstructions = b;
  if (showInstructions) showInstructions->SetIsOn(b);
}

void UIFlow::OnReduceMotionChange(bool b) {
  engine().settings().SetInt(keyReduceMotion, b ? 1 : 0);
  reduceMotion = b;
}

void UIFlow::OnShowMenu() {
  OnDifficultyChange(difficulty);
  showMenu = true;
  dragSwitch = false;
}

void UIFlow::OnShowStats() {
  OnDifficultyChange(difficulty);
  OnDurationChange(duration);
  const bool wasMenu = showMenu;
  showMenu = !showMenu;
  if (wasMenu) {
    engine().analytics().SendEvent("menu_open");
    hasBeenDown = false;
  }
  dragSwitch = false;
}

void UIFlow::OnClearTapped() {
  // Real time: the question must lapse even while the pause has stopped the game clock.
  const float now = engine().time().unscaledTime();
  if (clearArmed() && now - clearArmedAt_ <= clearConfirmTime) {
    DisarmClear();
    ClearStoredSettings();
    // The page far down was about what is now gone: it returns to the top of the statistics,
    // where the emptied figures and the confirmation show.
    backToStatsTop_ = !showMenu;
    onCleared.Invoke();
    return;
  }
  clearArmedAt_ = now;
  if (clearLabel) {
    clearLabel->key = clearConfirmText;
    clearLabel->UpdateLocalization();
  }
}

void UIFlow::DisarmClear() {
  clearArmedAt_ = -1;
  if (clearLabel && clearLabel->key != clearKey_) {
    clearLabel->key = clearKey_;
    clearLabel->UpdateLocalization();
  }
}

void UIFlow::ClearStoredSettings() {
  engine().settings().DeleteAll();
  // The statistics page would otherwise show the cleared figures until the next session closes.
  if (TouchSensor* sensor = engine().singletons().Get<TouchSensor>()) sensor->RefreshStoredStatistics();
}

void UIFlow::OnLocalizationLoaded() {
  OnDifficultyChange(difficulty);
  OnDurationChange(duration);
}

// ---- lifecycle ----

void UIFlow::OnDeactivate() { engine().pace().idleRate = 0; }

void UIFlow::OnActivate() {
  SingletonRegistry& singletons = engine().singletons();
  singletons.Register(*this);
  singletons.Register<UIFlowState>(*this, this);  // what the touch sensor and the session read
  SettingsStore& store = engine().settings();
  if (store.HasKey(keyDifficulty)) difficulty = store.GetFloat(keyDifficulty, difficulty);
  if (store.HasKey(keyDuration)) duration = store.GetFloat(keyDuration, duration);
  if (store.HasKey(keyInstructions)) enableInstructions = store.GetInt(keyInstructions, enableInstructions ? 1 : 0) > 0;
  reduceMotion =
      store.HasKey(keyReduceMotion) ? store.GetInt(keyReduceMotion, 0) > 0 : engine().device().prefersReducedMotion;

  text = GetComponent<Text>();
  if (text) {
    baseColor = text->color();
    text->SetColor(Color::clear());
  }
  if (aboutButton) {
    aboutButton->SyncChain();
    aboutPos = aboutButton->transform().localPosition;
  }
  if (durationOnInfo) colorOn = durationOnInfo->color();
  colorOff = colorOn;
  colorOff.a *= 0;

  if (clearLabel && clearLabel->key != clearConfirmText) clearKey_ = clearLabel->key;
  clearArmedAt_ = -1;

  message_.reserve(kScratch);
  durationLabel_.reserve(kScratch);

  OnDifficultyChange(difficulty);
  OnShowMenu();
  OnDurationChange(duration);
  OnInstructionsChange(enableInstructions);
}

void UIFlow::OnFrame() {
  const float dt = engine().time().deltaTime();
  Bell();
  MenuFade(dt);
  // Left alone, the menu shows only the resting field and the pulsing invitation, both slow; a
  // fade, a touch or the zoom in between is drawn at the display's rate.
  FramePace& pace = engine().pace();
  pace.idleRate = idleFrameRate;
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (alpha < 1 || (sensor && sensor->isTouching()) || (!showMenu && zoom != 1)) pace.KeepFullRate();

  // 4. The scroll position, read once for the whole frame, and the content's height.
  float p = 1, H = 0;
  if (scrollRect) {
    p = scrollRect->verticalNormalizedPosition();
    if (scrollRect->content) H = scrollRect->content->rect().height;
  }

  BackKey();
  pages.Frame(engine(), *this);

  // The statistics page rests where the content has moved up by |aboutPos.y| of its scroll range.
  const float range = H - Canvas::kReferenceHeight;
  const float T = range > 0 ? 1 - std::fabs(aboutPos.y) / range : 0.f;
  const bool pulledDown = PageLogic(p, T, engine().input().pointerHeld(), dt);
  Arrow(p, T, pulledDown);
  ZoomAndCamera(p, dt);
  if (text) HintText(dt);
  DurationInfo(dt);
  if (clearArmed() && engine().time().unscaledTime() - clearArmedAt_ > clearConfirmTime) DisarmClear();
}

// ---- the frame's steps ----

void UIFlow::Bell() {
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (useDuration && sensor && sensor->HasPassedDuration(duration * 60, true) && bellSource)
    bellSource->PlayOneShot(bellSource->clip);
}

void UIFlow::MenuFade(float dt) {
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  const bool touching = sensor && sensor->isTouching();
  alpha = mathf::MoveTowards(alpha, touching ? 0.f : 1.f, dt);
  if (alpha == 1 && audioSource && audioSource->isPlaying() && audioSource->volume == 0) audioSource->Stop();

  if (introGroup) {
    introGroup->alpha = TweenUtils::CubicEaseInOut(0, 1, alpha);
    SceneObject& o = introGroup->object();
    const bool visible = introGroup->alpha > 0;
    if (o.activeSelf() != visible) o.SetActive(visible);
  }
}

void UIFlow::BackKey() {
  if (!engine().input().GetKeyDown(Key::Escape) || sheetOpen) return;
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (!showMenu) {
    engine().log().Write("Show Menu");
    showMenu = true;
  } else if (sensor && sensor->isRunning()) {
    engine().log().Write("Return to menu");
    sensor->ReturnToMenu();
    showMenu = true;
  } else if (sensor && sensor->unsavedSessions() > 0 && !quitAsked_) {
    // Quitting now would lose what the file has not taken: the menu says so, and a second press quits.
    quitAsked_ = true;
    sensor->AskBeforeQuitting();
  } else {
    engine().log().Write("Quit");
    engine().deviceServices().Quit();
  }
}

bool UIFlow::PageLogic(float p, float T, bool pressed, float dt) {
  if (pressed) {
    // The scroll view follows the finger on its own.
    backToStatsTop_ = false;
    dragSwitch = true;
    if (p < 0.9f) hasBeenDown = true;
    return false;
  }
  if (!scrollRect) {
    dragSwitch = false;
    return false;
  }
  if (showMenu) {
    if (p < 0.9f && dragSwitch) {
      showMenu = false;
      hasBeenDown = false;
    }
    dragSwitch = false;
    // Pulled toward the top even in the frame the page switched.
    PullTo(p, 1, dt);
    return false;
  }
  if (p > T) {
    bool switched = false;
    if (p > T + 0.1f && hasBeenDown && dragSwitch) {
      showMenu = true;
      switched = true;
    }
    if (p < T + 0.01f) hasBeenDown = true;
    dragSwitch = false;
    if (switched) return false;
    PullTo(p, T, dt);
    return true;
  }
  // Below the resting position the lower part of the statistics page scrolls freely.
  dragSwitch = false;
  if (backToStatsTop_) {
    PullTo(p, T, dt);
    if (T - p < 0.001f) backToStatsTop_ = false;
  }
  return false;
}

void UIFlow::PullTo(float p, float target, float dt) {
  // The pull owns the content's motion: a glide left over from the release would carry it on,
  // past T into the freely scrolling part of the statistics page, where it would never settle.
  scrollRect->StopMovement();
  const float next = mathf::Lerp(p, target, 10 * dt);
  // Written only when it moves, so content at rest is not nudged by the round trip through the
  // normalized position.
  if (next != p) scrollRect->SetVerticalNormalizedPosition(next);
}

void UIFlow::Arrow(float p, float T, bool pulledDown) {
  float b = mathf::Clamp01((T + 0.1f - p) / 0.1f);
  if (showMenu || pulledDown) b = mathf::Clamp01((1 - p) / 0.1f);
  if (!aboutButton) return;
  Transform& t = aboutButton->transform();
  // +90° at b = 0 to −90° at b = 1 about the screen normal, through 0°.
  t.localRotation = Quat::Euler(0, 0, 90 - 180 * b);
  t.localPosition = {0, kArrowRestY - kArrowDrop * b, 0};
}

void UIFlow::ZoomAndCamera(float p, float dt) {
  if (showMenu) zoom = 2 * (1 - p);
  else
    zoom = mathf::MoveTowards(zoom, 1, dt);
  const float z1 = zoom - 1;
  const float m = z1 * z1 * z1 + 1;

  const PauseStatsState* pause = engine().singletons().Get<PauseStatsState>();
  Camera* cam = engine().mainCamera();
  if (alpha > 0 && !(pause && pause->zoomed()) && cam)
    cam->transform().localPosition = mathf::Lerp(cameraNormal, cameraClose + Vec3{0, -1, 0} * (2 * (1 - p)), m);
  if (BlobRenderer* blob = engine().singletons().Get<BlobRenderer>())
    blob->blobScale = mathf::Lerp(cameraFocus, cameraBlur, m);
}

void UIFlow::HintText(float dt) {
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  const ParticleEmissionState* emission = engine().singletons().Get<ParticleEmissionState>();
  const BlobRenderer* blob = engine().singletons().Get<BlobRenderer>();

  // 1. Dark text over a bright blob while the particle field is still small.
  const float size = emission ? emission->size() : 0.f;
  const bool bright = blob && Luminance(blob->gradientColor()) > 0.7f && size < 40;
  baseColor = mathf::Lerp(baseColor, bright ? textDark : textBright, 2 * dt);

  // 2. The pace hints.
  message_.clear();
  const bool touching = sensor && sensor->isTouching();
  if (sensor && !sensor->isGood() && touching) message_.assign(Localized(sensor->isTooFast() ? fastText : slowText));

  // 3. The first seconds of a session (or none at all) name the session length instead.
  if (!sensor || sensor->currentTime() < kSessionStartHint) {
    OnDurationChange(duration);
    LocalizationManager* loc = LocalizationManager::Of(engine());
    if (useDuration && loc && !duraCountText.empty()) {
      CountedText(*loc, duraCountText, static_cast<long long>(mathf::RoundToEven(duration)), message_);
    } else if (useDuration) {
      std::string_view label = durationText ? std::string_view(durationText->text()) : std::string_view(durationLabel_);
      message_.clear();
      for (char c : duraText) {
        if (c == '#') message_.append(label);
        else
          message_.push_back(c);
      }
    } else {
      message_.assign(duraText2);
    }
  }

  // 4. New content only while the menu is fully hidden and no instruction shows in the same
  //    place (one message at a time); otherwise the last message fades out.
  //    The hint is short and about this moment (the pause length as the session begins, then the
  //    pace): it asks the instruction to give way and shows once that has gone.
  float target = 0;
  const bool placeTaken =
      instructionText && !instructionText->text().empty() && instructionText->color().a > kPlaceFree;
  const bool wanted = !message_.empty() && alpha == 0;
  if (wanted && !placeTaken) {
    text->SetText(message_);
    target = 1 - alpha;
  }

  // 5.
  fade = mathf::MoveTowards(fade, target, fadeTime > 0 ? dt / fadeTime : 1.f);
  // Wanted, or not yet faded out: the place stays the hint's.
  hintClaimsPlace_ = wanted || fade > 0;

  // 6. One report per full showing, while the speed is outside the band at that moment.
  if (fade == 1 && sensor && sensor->isTooFast()) ReportDistraction("to_fast");
  else if (fade == 1 && sensor && sensor->isTooSlow())
    ReportDistraction("stopped");
  else if (fade != 1)
    sendStats = true;

  // 7. The pause overlay is the one message while it shows (and until its camera is back): the
  //    hint goes at once and returns on real time, since the game clock stands still meanwhile.
  const PauseStatsState* pause = engine().singletons().Get<PauseStatsState>();
  const bool overlay = pause && (pause->show() || pause->zoomed());
  pauseGiveWay_ =
      overlay ? 0.f : mathf::MoveTowards(pauseGiveWay_, 1.f, kPauseGiveWayRate * engine().time().unscaledDeltaTime());
  Color c = baseColor;
  c.a = TweenUtils::CubicEaseInOut(0, baseColor.a, fade) * pauseGiveWay_;
  text->SetColor(c);
}

float UIFlow::hintAlpha() const { return text && !text->text().empty() ? text->color().a : 0.f; }

void UIFlow::ReportDistraction(std::string_view type) {
  if (sendStats) engine().analytics().SendEvent("distraction", {{"type", type}});
  sendStats = false;
}

void UIFlow::DurationInfo(float dt) {
  if (durationOnInfo)
    durationOnInfo->SetColor(mathf::Lerp(durationOnInfo->color(), useDuration ? colorOn : colorOff, 5 * dt));
  if (durationOffInfo)
    durationOffInfo->SetColor(mathf::Lerp(durationOffInfo->color(), useDuration ? colorOff : colorOn, 5 * dt));
}

std::string_view UIFlow::Localized(std::string_view id) const { return LocalizationManager::TextOf(engine(), id); }

// ---- inspection ----

void UIFlow::Inspect(Inspector& in) {
  InspectState(in);
  in.Field("introGroup", introGroup);
  in.Field("aboutButton", aboutButton);
  in.Field("difficulty", difficulty);
  in.Field("difficultySlider", difficultySlider);
  in.Field("difficultyText", difficultyText);
  in.Field("durationSlider", durationSlider);
  in.Field("durationText", durationText);
  in.Field("durationText2", durationText2);
  in.Field("durationOnInfo", durationOnInfo);
  in.Field("durationOffInfo", durationOffInfo);
  in.Field("showInstructions", showInstructions);
  in.Field("audioSource", audioSource);
  in.Field("bellSource", bellSource);
  in.Field("duraText", duraText);
  in.Field("duraText2", duraText2);
  in.Field("minutesCountText", minutesCountText);
  in.Field("duraCountText", duraCountText);
  in.Field("noLimitText", noLimitText);
  in.Field("fastText", fastText);
  in.Field("slowText", slowText);
  in.Field("textBright", textBright);
  in.Field("textDark", textDark);
  in.Field("fadeTime", fadeTime);
  in.Field("cameraNormal", cameraNormal);
  in.Field("cameraFocus", cameraFocus);
  in.Field("cameraClose", cameraClose);
  in.Field("cameraBlur", cameraBlur);
  in.Field("instructionText", instructionText);
  in.Field("clearLabel", clearLabel);
  in.Field("clearConfirmText", clearConfirmText);
  in.Field("clearConfirmTime", clearConfirmTime);

  in.Property("textColor", textColor());
  in.Property("fade", fade);
  in.Property("zoom", zoom);
  in.Property("hasBeenDown", hasBeenDown);
  in.Property("dragSwitch", dragSwitch);
  in.Property("hint", text ? text->text() : std::string());
  in.Property("clearArmed", clearArmed());
  in.Property("hintClaimsPlace", hintClaimsPlace_);

  in.Handler("OnDifficultyChange", [this](const nlohmann::json& a) { OnDifficultyChange(a.at(0).get<float>()); });
  in.Handler("OnDurationChange", [this](const nlohmann::json& a) { OnDurationChange(a.at(0).get<float>()); });
  in.Handler("OnInstructionsChange", [this](const nlohmann::json& a) { OnInstructionsChange(a.at(0).get<bool>()); });
  in.Handler("OnReduceMotionChange", [this](const nlohmann::json& a) { OnReduceMotionChange(a.at(0).get<bool>()); });
  in.Handler("OnShowMenu", [this](const nlohmann::json&) { OnShowMenu(); });
  in.Handler("OnShowStats", [this](const nlohmann::json&) { OnShowStats(); });
  in.Handler("OnClearTapped", [this](const nlohmann::json&) { OnClearTapped(); });
  in.Handler("ClearStoredSettings", [this](const nlohmann::json&) { ClearStoredSettings(); });
  in.Handler("OnLocalizationLoaded", [this](const nlohmann::json&) { OnLocalizationLoaded(); });
}

void UIFlow::Needs(Wiring& w) const {
  w.Need<TouchSensor>("TouchSensor");
  w.Need<PauseStatsState>("PauseStatsState");
  w.Need<ParticleEmissionState>("ParticleEmissionState");
  w.Need<BlobRenderer>("BlobRenderer");
}

}  // namespace lull
