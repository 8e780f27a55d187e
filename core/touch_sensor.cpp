// The sampling side of the touch sensor: activation, the per-frame order, the pointer in its
// coordinate systems, guided mode and the difficulty presets. The session side is in
// touch_sensor_session.cpp.
#include "core/touch_sensor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/fps_counter.h"
#include "core/shared_state.h"
#include "localization/localization_manager.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace lull {

namespace {

// The speed window is reserved for this many frames per second at activation, so a faster display
// never grows it inside a frame.
constexpr float kReservedRate = 240;

// historyTime × rate samples, truncated. A steady 60 frames per second is measured as the mean of
// 1 / (1/60 in single precision), 59.999996, which would truncate to one sample short of the span;
// a relative slack of 1e-5 (far below any real change of rate) lets such a rate count as itself.
int32_t WindowLength(float historyTime, float rate) {
  float n = historyTime * rate;
  return static_cast<int32_t>(n + std::fabs(n) * 1e-5f);
}

}  // namespace

void to_json(nlohmann::json& j, const TouchSensor::Settings& s) {
  j = nlohmann::json{{"name", s.name},
                     {"minSpeed", ReportFloat(s.minSpeed)},
                     {"maxSpeed", ReportFloat(s.maxSpeed)},
                     {"hardSpeedLimit", ReportFloat(s.hardSpeedLimit)}};
}

void from_json(const nlohmann::json& j, TouchSensor::Settings& s) {
  // A scene may give only some members; the others keep their defaults.
  TouchSensor::Settings d;
  s.name = j.value("name", d.name);
  s.minSpeed = j.value("minSpeed", d.minSpeed);
  s.maxSpeed = j.value("maxSpeed", d.maxSpeed);
  s.hardSpeedLimit = j.value("hardSpeedLimit", d.hardSpeedLimit);
}

// ---- lifecycle ----

TouchSensor::TouchSensor() : alive_(std::make_shared<TouchSensor*>(this)) {}

TouchSensor::~TouchSensor() { *alive_ = nullptr; }

void TouchSensor::OnActivate() {
  engine().singletons().Register(*this);
  Engine& e = engine();
  if (LocalizationManager* loc = LocalizationManager::Of(engine()); loc && loc != subscribedTo_) {
    subscribedTo_ = loc;
    std::weak_ptr<TouchSensor*> alive = alive_;
    loc->onLoadComplete.AddListener([alive] {
      if (auto self = alive.lock(); self && *self) (*self)->updateInfo = true;
    });
  }
  // historyTime × 60, truncated: the window before the first frame-rate measurement.
  speedHistory = FloatHistory(static_cast<int32_t>(historyTime * 60));
  speedHistory.history.reserve(static_cast<size_t>(std::max(0.f, historyTime * kReservedRate)) + 1);
  // Screen pixels for now; replaced by reference units at the end of the first frame.
  preMouse = e.input().pointerPosition();
  lastTouchTime = -100;
  canvas = object().GetComponentInParent<Canvas>();
  updateInfo = true;

  const Device& d = e.device();
  float h = static_cast<float>(d.screenHeight) / Canvas::kReferenceHeight;
  _referenceScreenSize = Vec2(static_cast<float>(d.screenWidth) / h, Canvas::kReferenceHeight);
  _referenceScreenCenter = _referenceScreenSize * 0.5f;
  char line[96];
  std::snprintf(line, sizeof line, "Reference screen size: (%.1f, %.1f)", static_cast<double>(_referenceScreenSize.x),
                static_cast<double>(_referenceScreenSize.y));
  e.log().Write(line);

  // Room for the longest statistics texts, so closing a session reuses storage.
  for (std::string* s : {&scratchA_, &scratchB_, &scratchC_}) s->reserve(256);
}

void TouchSensor::OnTeardown() {
  KeepScreenAwake(false);
  SayWhatIsUnsaved();
  engine().singletons().Unregister(*this);
  *alive_ = nullptr;
}

void TouchSensor::OnFrame() {
  Engine& e = engine();
  Time& time = e.time();
  const Input& input = e.input();
  UIFlowState* flow = engine().singletons().Get<UIFlowState>();
  PauseStatsState* pause = engine().singletons().Get<PauseStatsState>();
  const float dt = time.deltaTime();
  FollowStoredSessions();

  // Without a screen flow the menu counts as hidden and the statistics page as not shown.
  const bool enableInstructions = flow && flow->enableInstructions;
  const bool showingMenu = flow && flow->showingMenu();
  const float menuAlpha = flow ? flow->menuAlpha() : 0.f;
  const bool showingStats = flow && flow->showingStats();

  // 1. The guide circle has gone during a guided start: reported once per session.
  if (enableInstructions && sessionTime > 0 && !track && !circleDataSended) {
    e.analytics().SendEvent("guide_circle_gone");
    circleDataSended = true;
  }

  // 2. A finger lifted during a session: reported once per lift, after the lift timeout.
  if (sessionTime > 0 && !isTouching() && !touchSended) {
    e.analytics().SendEvent("distraction", {{"type", "lifted_finger"}});
    touchSended = true;
  } else {
    if (!(sessionTime > 0)) circleDataSended = false;
    if (isTouching()) touchSended = false;
  }

  // 3. The pause request is renewed every frame by the gesture below; the last result fades.
  bool showPause = false;
  if (pause) pause->SetShow(false);
  pauseTime += dt;
  if (lastGroup) lastGroup->alpha = mathf::MoveTowards(lastGroup->alpha, pauseTime < statsTime ? 1.f : 0.f, dt);

  // 4. The menu has returned: close the session. Returned, not still there: in the first frames of
  //    a touch the menu is fading out but still above 0.99 (for more than a frame above 100 frames
  //    per second), and closing there would end the session the touch has just opened.
  const bool menuUp = showingMenu && menuAlpha > 0.99f;
  if (!menuUp) menuLeftSession_ = true;
  if (menuUp && (menuLeftSession_ || !(sessionTime > 0))) {
    ResetSession();
  } else if (updateInfo && !(sessionTime > 0)) {
    // No session to close, but the stored figures changed or a new string table arrived: the
    // statistics page may already be up (reached before the menu had ever fully shown).
    RefreshStoredStatistics();
  }

  // 5. Pointer input, unless a control holds the pointer or the statistics page is up.
  bool sampled = false;
  const UiSystem* ui = e.FindSystem<UiSystem>();
  const bool selected = ui && ui->currentSelectedGameObject() != nullptr;
  // A press still held from a session the back key closed belongs to that session: it starts
  // nothing until it is lifted.
  if (!input.pointerHeld()) awaitingRelease_ = false;
  if (!selected && !showingStats && !awaitingRelease_) {
    if (input.pointerHeld() && (!showingMenu || isFollowingInstruction())) {
      lastTouchTime = time.time();
      sampled = true;
    }
    if (!showingMenu && !track && (input.touchCount() > 1 || input.GetKey(Key::Space))) {
      showPause = displayTwoFingerPause;
      if (pause) pause->SetShow(showPause);
    }
  }
  if (pause) showPause = pause->show();

  // 6. A touching frame advances the session. A frame that does not leaves the clock where it was,
  //    so the mark passed in the last touching frame is passed in that frame only.
  const bool counted = isTouching();
  if (counted) UpdateSession();
  else
    preTime = sessionTime;

  // 7. The pause eases the global time scale to a stop (and back) in 1/3 s of real time.
  time.timeScale = mathf::MoveTowards(time.timeScale, showPause ? 0.f : 1.f, 3 * time.unscaledDeltaTime());

  // 8. A new touch never counts the jump from where the previous one ended.
  const Vec3 cur = curMouse();
  if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began) preMouse = cur;
  // Nor does the switch between the finger and the guide dot: the jump from one to the other is no
  // movement of either, and counting it read as a burst far above the hard limit.
  if (track != trackLastFrame_) preMouse = cur;
  trackLastFrame_ = track;

  // 9. One sample per accepted frame while time runs; the window spans historyTime seconds at the
  //    measured rate.
  if (sampled && time.timeScale > 0.99f) {
    float distance = (preMouse - cur).magnitude();
    const FPSCounter* fps = engine().singletons().Get<FPSCounter>();
    speedHistory.count = WindowLength(historyTime, fps ? fps->fps() : 30.f);
    speedHistory.Add(distance);
  }

  // 10. The mean, unless a peak in the window is above the hard limit.
  speed_ = speedHistory.average;
  if (speedHistory.max > maxSpeed * hardSpeedLimit) speed_ = speedHistory.max;
  // The frame's counted time is steady when this frame's judgement of the pace is in the band: the
  // same judgement the hints and the growth follow.
  if (counted && isGood()) steadyTime_ += dt;

  // 11.
  preMouse = cur;
}

// ---- properties ----

bool TouchSensor::isGood() const { return speed_ >= minSpeed && speed_ <= maxSpeed && speedHistory.isFull(); }

bool TouchSensor::isTouching() const { return engine().time().time() < lastTouchTime + touchLiftTimeout; }

bool TouchSensor::isFollowingInstruction() const {
  const Input& input = engine().input();
  if (!track || !input.pointerHeld()) return true;
  // The guide dot lies on the canvas plane: the distance is measured across the screen.
  Vec3 p = input.pointerPosition();
  float dx = p.x - trackPos.x, dy = p.y - trackPos.y;
  float scale = canvas ? canvas->scaleFactor() : 1.f;
  return std::sqrt(dx * dx + dy * dy) < scale * 100;
}

Vec3 TouchSensor::curMouse() const {
  const Device& d = engine().device();
  Vec3 p = track ? trackPos : engine().input().pointerPosition();
  float w = d.screenWidth > 0 ? static_cast<float>(d.screenWidth) : 1.f;
  float h = d.screenHeight > 0 ? static_cast<float>(d.screenHeight) : 1.f;
  return {p.x * _referenceScreenSize.x / w, p.y * Canvas::kReferenceHeight / h, 0};
}

Vec3 TouchSensor::mousePosition() const {
  Engine& e = engine();
  Vec3 p = track ? trackPos : e.input().pointerPosition();
  const Camera* cam = e.mainCamera();
  return cam ? cam->ScreenToTargetPixels(p) : p;
}

Ray TouchSensor::mouseRay() const {
  const Camera* cam = engine().mainCamera();
  return cam ? cam->ScreenPointToRay(mousePosition()) : Ray{};
}

// ---- operations ----

void TouchSensor::Follow(Vec3 uiPos, bool doFollow) {
  track = doFollow;
  const Device& d = engine().device();
  float scale = canvas ? canvas->scaleFactor() : 1.f;
  Vec3 p = uiPos / scale;
  p.x = p.x / _referenceScreenSize.x * static_cast<float>(d.screenWidth);
  p.y = p.y / Canvas::kReferenceHeight * static_cast<float>(d.screenHeight);
  trackPos = p;
}

Vec3 TouchSensor::WorldToCanvas(Vec3 worldPos) const {
  Engine& e = engine();
  const Camera* cam = e.mainCamera();
  if (!cam) return {};
  Vec3 p = cam->WorldToScreenPoint(worldPos);
  float w = static_cast<float>(e.device().screenWidth), h = static_cast<float>(e.device().screenHeight);
  if (cam->targetTexture) {
    w = static_cast<float>(cam->targetTexture->width());
    h = static_cast<float>(cam->targetTexture->height());
  }
  if (w > 0) p.x *= _referenceScreenSize.x / w;
  if (h > 0) p.y *= Canvas::kReferenceHeight / h;
  p.x -= _referenceScreenCenter.x;
  p.y -= _referenceScreenCenter.y;
  return p;
}

float TouchSensor::ClampDifficulty(float f, const char* what) const {
  if (f >= 0 && f <= 1) return f;
  float c = std::isnan(f) ? 0.f : mathf::Clamp01(f);
  char line[128];
  std::snprintf(line, sizeof line, "%s: difficulty %g outside [0, 1], using %g", what, static_cast<double>(f),
                static_cast<double>(c));
  engine().log().Write(line);
  return c;
}

void TouchSensor::ApplyDifficulty(float f) {
  if (settings.empty()) {
    engine().log().Write("ApplyDifficulty: no difficulty presets, speed band unchanged");
    return;
  }
  f = ClampDifficulty(f, "ApplyDifficulty");
  appliedDifficulty_ = f;
  const float x = static_cast<float>(settings.size() - 1) * f;
  const float fl = std::floor(x);
  const size_t last = settings.size() - 1;
  const Settings& lo = settings[std::min(static_cast<size_t>(fl), last)];
  const Settings& hi = settings[std::min(static_cast<size_t>(std::ceil(x)), last)];
  const float t = x - fl;
  minSpeed = mathf::Lerp(lo.minSpeed, hi.minSpeed, t);
  maxSpeed = mathf::Lerp(lo.maxSpeed, hi.maxSpeed, t);
  hardSpeedLimit = mathf::Lerp(lo.hardSpeedLimit, hi.hardSpeedLimit, t);
}

const std::string& TouchSensor::DifficultyName(float f) const {
  static const std::string kNone;
  if (settings.empty()) {
    engine().log().Write("DifficultyName: no difficulty presets");
    return kNone;
  }
  f = ClampDifficulty(f, "DifficultyName");
  const int last = static_cast<int>(settings.size()) - 1;
  const int i = std::clamp(mathf::RoundToEvenInt(static_cast<float>(last) * f), 0, last);
  return Localized(settings[static_cast<size_t>(i)].name);
}

const std::string& TouchSensor::Localized(std::string_view id) const {
  LocalizationManager* loc = LocalizationManager::Of(engine());
  if (loc) return loc->GetString(id);
  // Without a string table the id stands for its text, as a missing entry does.
  localizedFallback_.assign(id);
  return localizedFallback_;
}

// ---- inspection ----

void TouchSensor::Inspect(Inspector& in) {
  in.Field("settings", settings);
  in.Field("displaySizeStats", displaySizeStats);
  in.Field("displayTwoFingerPause", displayTwoFingerPause);
  in.Field("touchSended", touchSended);
  in.Field("circleDataSended", circleDataSended);
  in.Field("minSpeed", minSpeed);
  in.Field("maxSpeed", maxSpeed);
  in.Field("hardSpeedLimit", hardSpeedLimit);
  in.Field("historyTime", historyTime);
  in.Field("touchLiftTimeout", touchLiftTimeout);
  in.Field("statsTime", statsTime);
  in.Field("statsLabel", statsLabel);
  in.Field("statsText", statsText);
  in.Field("lastGroup", lastGroup);
  in.Field("lastLabel", lastLabel);
  in.Field("lastText", lastText);

  {
    in.Property("referenceScreenSize", referenceScreenSize());
    in.Property("referenceScreenCenter", referenceScreenCenter());
    in.Property("speed", speed());
    in.Property("isGood", isGood());
    in.Property("isTooFast", isTooFast());
    in.Property("isTooSlow", isTooSlow());
    in.Property("isTouching", isTouching());
    in.Property("isInstruction", isInstruction());
    in.Property("isFollowingInstruction", isFollowingInstruction());
    in.Property("curMouse", curMouse());
    in.Property("mousePosition", mousePosition());
    Ray r = mouseRay();
    in.Property("mouseRay", nlohmann::json{{"origin", r.origin}, {"direction", r.direction}});
    in.Property("currentTime", currentTime());
    in.Property("isRunning", isRunning());
    in.Property("totalTime", totalTime());
    in.Property("totalSize", totalSize());
    in.Property("maxTime", maxTime());
    in.Property("maxSize", maxSize());
    in.Property("count", count());
    in.Property("hasDurationEnded", HasDurationEnded());
    in.Property("speedWindowCount", speedHistory.count);
    in.Property("speedWindowFull", speedHistory.isFull());
  }

  in.Handler("ApplyDifficulty", [this](const nlohmann::json& a) { ApplyDifficulty(a.at(0).get<float>()); });
  in.Handler("Follow", [this](const nlohmann::json& a) {
    Vec3 p;
    from_json(a.at(0), p);
    Follow(p, a.at(1).get<bool>());
  });
  in.Handler("UpdateSession", [this](const nlohmann::json&) { UpdateSession(); });
  in.Handler("ResetSession", [this](const nlohmann::json&) { ResetSession(); });
  in.Handler("ReturnToMenu", [this](const nlohmann::json&) { ReturnToMenu(); });
}

}  // namespace lull
