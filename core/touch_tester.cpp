#include "core/touch_tester.h"

#include <cmath>

#include "localization/localization_manager.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

// The step of a fade over the whole range in `seconds`; a zero or negative time jumps at once
// (also while game time stands, where dt / 0 would be 0 / 0).
double Step(float dt, float seconds) { return seconds > 0 ? double(dt) / double(seconds) : 1.0; }

}  // namespace

void TouchTester::UpdateVibration(bool) {}

void TouchTester::OnStart() { myCamera = GetComponent<Camera>(); }

void TouchTester::OnFrame() {
  Engine& e = engine();
  const float dt = e.time().deltaTime();
  const float now = e.time().time();
  const auto screenHeight = static_cast<float>(e.device().screenHeight);

  JudgeTouches(dt, now, screenHeight);
  DriftRainbow(dt);
  MoveGoodness(allGood() ? 1.f : 0.f, Step(dt, fadeTime));
  ShowJudgement(screenHeight);
}

void TouchTester::MoveGoodness(float target, double maxDelta) {
  if (static_cast<float>(exactGoodness_) != goodness) exactGoodness_ = goodness;
  const double gap = double(target) - exactGoodness_;
  exactGoodness_ = std::fabs(gap) <= maxDelta ? double(target) : exactGoodness_ + (gap > 0 ? maxDelta : -maxDelta);
  goodness = static_cast<float>(exactGoodness_);
}

void TouchTester::JudgeTouches(float dt, float now, float screenHeight) {
  const Input& input = engine().input();
  const int touches = input.touchCount();
  if (touches == 0) {
    // The finger is up: a pause that grows too long turns the judgement bad before the next touch.
    pauseTime = now - lastMoveTime;
    goodPause = pauseTime <= maxPauseTime;
    return;
  }
  if (touches > 1) return;  // a second finger freezes the judgement

  const Touch& t = input.GetTouch(0);
  pace = t.deltaPosition.magnitude();
  paceHistory.Add(pace);
  avgPace = paceHistory.average;

  switch (t.phase) {
    case TouchPhase::Began:
      startMoveTime = now;
      goodMove = true;  // optimistic until the stroke ends
      goodPause = pauseTime >= minPauseTime && pauseTime <= maxPauseTime;
      trackY = t.position.y;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      lastMoveTime = now;
      goodMove = moveTime >= minMoveTime;  // the stroke's length as of the previous frame
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      touchY = t.position.y;
      const float target = dt * targetPace * screenHeight;  // pixels the point moves down this frame
      trackY -= target;
      if (trackPoint) {
        paceFactor = 0;
        goodPace = std::fabs(touchY - trackY) < 0.1f * screenHeight;
      } else {
        paceFactor = avgPace - target;
        // No frame of the last 20 far above the target, and the mean not far below it.
        goodPace = paceHistory.max < 2.5f * target && paceHistory.average > 0.4f * target;
      }
      break;
    }
  }

  moveTime = now - startMoveTime;
  if (moveTime > minMoveTime) goodPause = true;  // a long enough stroke forgives an earlier bad pause
}

void TouchTester::DriftRainbow(float dt) {
  rainbowTime -= dt;
  if (rainbowTime < 0) {
    rainbowTime = 2;
    Random& rnd = engine().random();
    const float r = rnd.Range(0.5f, 1.f);
    const float g = rnd.Range(0.5f, 1.f);
    const float b = rnd.Range(0.5f, 1.f);
    rainbowColor = Color(r, g, b, 1);
  }
  if (rainbow) goodColor = mathf::Lerp(goodColor, rainbowColor, dt);
}

void TouchTester::ShowJudgement(float screenHeight) {
  if (myCamera) myCamera->backgroundColor = mathf::Lerp(badColor, goodColor, goodness);

  if (helper) {
    if (!trackPoint) trackY = 2 * screenHeight;  // nothing to follow: park the marker off screen
    helper->transform().localPosition.y = (trackY / screenHeight - 0.5f) * Canvas::kReferenceHeight;
  }

  if (helpText && goodness > 0) {
    if (goodPace) {
      helpText->SetText({});
    } else if (paceFactor != 0) {
      const char* id = paceFactor > 0 ? "id_fast" : "id_slow";
      LocalizationManager* loc = LocalizationManager::Of(engine());
      helpText->SetText(loc ? std::string_view(loc->GetString(id)) : std::string_view(id));
    }
  }
}

void TouchTester::Inspect(Inspector& in) {
  in.Field("trackPoint", trackPoint);
  in.Field("targetPace", targetPace);
  in.Field("minMoveTime", minMoveTime);
  in.Field("minPauseTime", minPauseTime);
  in.Field("maxPauseTime", maxPauseTime);
  in.Field("fadeTime", fadeTime);
  in.Field("pace", pace);
  in.Field("avgPace", avgPace);
  in.Field("moveTime", moveTime);
  in.Field("pauseTime", pauseTime);
  in.Field("startMoveTime", startMoveTime);
  in.Field("lastMoveTime", lastMoveTime);
  in.Field("goodPace", goodPace);
  in.Field("goodMove", goodMove);
  in.Field("goodPause", goodPause);
  in.Field("goodness", goodness);
  in.Field("goodColor", goodColor);
  in.Field("badColor", badColor);
  in.Field("rainbow", rainbow);
  in.Field("rainbowTime", rainbowTime);
  in.Field("rainbowColor", rainbowColor);
  in.Field("paceFactor", paceFactor);
  in.Field("trackY", trackY);
  in.Field("touchY", touchY);
  in.Field("helpText", helpText);
  in.Field("helper", helper);
  in.Property("allGood", allGood());
  in.Handler("UpdateVibration", [this](const nlohmann::json& a) { UpdateVibration(a.at(0).get<bool>()); });
}

}  // namespace lull
