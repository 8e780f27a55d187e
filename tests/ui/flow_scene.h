// The two-page screen as the exercise scene lays it out, small: a full-screen canvas holding the
// touch sensor, a vertical scroll view whose content is two screens high (the menu page with the
// menu overlay and the arrow on top, the statistics page with the settings controls below), the
// hint text with the screen flow, the guided instructions with their guide images, the pause
// overlay and the last-result texts; a main camera with the blob renderer; the progress emitter;
// the string table (read from the shipped language files), the frame-rate meter, the bell and an
// ambient sound. The controls are bound to the flow's handlers as a scene binds them.
//
// Used by the screen-flow tests (directly on an engine) and by the scenario test (as a scene of the
// simulator's list).
#pragma once

#include <string>

#include "platform/math/math_types.h"
#include "tests/testing/shared_state_stand_ins.h"

namespace lull {

class AudioSource;
class BlobRenderer;
class Button;
class Camera;
class CanvasGroup;
class Image;
class LocalizationManager;
class PauseStats;
class RectTransform;
class Scene;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class TouchSensor;
class UIFlow;
class UIIntstructions;

namespace testing {

struct FlowSceneOptions {
  // The real emitter (a particle system growing with the pace) or a SizeEmission.
  bool realEmission = true;
  bool withFlow = true;  // false leaves the screen flow and its instructions out (the sensor sees no menu)
};

struct FlowScene {
  LocalizationManager* loc = nullptr;
  TouchSensor* sensor = nullptr;
  UIFlow* flow = nullptr;
  UIIntstructions* instructions = nullptr;
  PauseStats* pause = nullptr;
  ParticleEmissionState* emission = nullptr;
  SizeEmission* sizeEmission = nullptr;  // set when the options ask for it
  BlobRenderer* blob = nullptr;
  Camera* camera = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  CanvasGroup* intro = nullptr;
  RectTransform* about = nullptr;
  Slider* difficultySlider = nullptr;
  Slider* durationSlider = nullptr;
  Toggle* instructionsToggle = nullptr;
  Text* hint = nullptr;
  Text* difficultyText = nullptr;
  Text* durationText = nullptr;
  Text* durationText2 = nullptr;
  Text* durationOnInfo = nullptr;
  Text* durationOffInfo = nullptr;
  Text* instructionText = nullptr;
  Image* dot = nullptr;
  Image* circle = nullptr;
  Image* attention = nullptr;
  Text* sizeText = nullptr;
  Text* timeText = nullptr;
  Image* leftLine = nullptr;
  Image* rightLine = nullptr;
  AudioSource* bell = nullptr;
  AudioSource* ambient = nullptr;
  Button* statsButton = nullptr;
};

// Content height of the scroll view (two reference screens) and the arrow's place on it.
inline constexpr float kContentHeight = 2272;
inline constexpr float kAboutY = -1030;
// Where the statistics page rests: 1 − |aboutY| ÷ (H − 1136).
inline constexpr float kStatsRest = 1 - 1030.f / (kContentHeight - 1136);

FlowScene BuildFlowScene(Scene& scene, const FlowSceneOptions& options = {});

// The shipped folder (the tests' environment names it).
std::string AssetsDir();

}  // namespace testing
}  // namespace lull
