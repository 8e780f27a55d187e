// Judges the rhythm of the exercise from raw touches: strokes long enough, pauses between strokes
// neither too short nor too long, and the finger moving at a target pace (by following a point that
// slides down the screen, or by its average movement). The judgement is smoothed into `goodness`,
// which tints the background of the camera on the same object between `badColor` and `goodColor`.
//
// Public surface: trackPoint, targetPace, minMoveTime, minPauseTime, maxPauseTime, fadeTime, pace,
// avgPace, moveTime, pauseTime, startMoveTime, lastMoveTime, goodPace, goodMove, goodPause, goodness,
// goodColor, badColor, rainbow, rainbowTime, rainbowColor, paceFactor, trackY, touchY, helpText,
// helper; allGood(), UpdateVibration(v).
#pragma once

#include "core/float_history.h"
#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Camera;
class RectTransform;
class Text;

class TouchTester : public Component {
  LULL_COMPONENT(TouchTester)
 public:
  // Pace and heights are screen pixels (origin bottom-left, y up); times are seconds of game time.
  bool trackPoint = true;          // follow a point moving down the screen; off: judge the average movement
  float targetPace = 0.5f;         // screen heights per second the finger should travel
  float minMoveTime = 1;           // seconds: shortest good stroke
  float minPauseTime = 0.25f;      // seconds: shortest good pause between strokes
  float maxPauseTime = 1;          // seconds: longest good pause between strokes
  float fadeTime = 2;              // seconds for goodness to cross the whole range 0 <-> 1
  float pace = 0;                  // pixels the finger moved in the last single-touch frame
  float avgPace = 0;               // pixels per frame, mean over the last 20 single-touch frames
  float moveTime = 0;              // seconds the current (or last) stroke has lasted
  float pauseTime = 0;             // seconds since the last stroke ended (updated while no finger is down)
  float startMoveTime = 0;         // game time the current stroke began
  float lastMoveTime = 0;          // game time the last stroke ended
  bool goodPace = false;           // the pace during the stroke is right
  bool goodMove = false;           // the stroke is (or was) long enough
  bool goodPause = false;          // the pause before the stroke was right, or the stroke lasted long enough
  float goodness = 0;              // 0..1, the smoothed judgement
  Color goodColor{0, 0, 0, 1};     // background at goodness 1
  Color badColor{1, 0, 0, 1};      // background at goodness 0
  bool rainbow = true;             // goodColor drifts toward a random light colour
  float rainbowTime = 1;           // seconds until the next random colour is drawn
  Color rainbowColor{1, 1, 1, 1};  // the random colour goodColor drifts toward
  float paceFactor = 0;      // free mode: avgPace minus the target pixels per frame (> 0: too fast); 0 when tracking
  float trackY = 0;          // pixels: height of the point to follow
  float touchY = 0;          // pixels: height of the finger in the last moving frame
  Text* helpText = nullptr;  // optional, not owned: receives "id_fast" / "id_slow" / nothing
  RectTransform* helper = nullptr;  // optional, not owned: marker on the point to follow; its parent
                                    // is a full-screen element 1136 canvas units high, centred

  // The stroke, the pause and the pace are all good.
  bool allGood() const { return goodPace && goodPause && goodMove; }
  // A haptic switch the scene may bind; this tester gives no haptic feedback.
  void UpdateVibration(bool v);

  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;

 protected:
  // Moves goodness toward `target` by at most `maxDelta`. The running value is kept in double:
  // in float, 120 steps of 1/120 end about 1e-6 short of 1 and need a 121st frame, so a fade
  // would take longer than its time. A value written into `goodness` from outside is taken up.
  void MoveGoodness(float target, double maxDelta);

 private:
  void JudgeTouches(float dt, float now, float screenHeight);
  void DriftRainbow(float dt);
  void ShowJudgement(float screenHeight);

  double exactGoodness_ = 0;
  Camera* myCamera = nullptr;
  FloatHistory paceHistory{20};  // per-frame finger movement, pixels
};

}  // namespace lull
