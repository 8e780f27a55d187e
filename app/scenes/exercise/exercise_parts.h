// The parts the exercise scene is built from, one file each, and what they hand each other.
// BuildExerciseScene (exercise_scene.cpp) calls them in this order, which is the order the objects
// and their components are made in (and so the order they run in):
//   exercise_world.cpp    services, cameras, particles, sound
//   canvas.cpp            the canvas: sensor, blob view, texts over it, the scroll view's two pages
//     menu_page.cpp       the menu page (its column: menu_page_layout.h)
//     settings_card.cpp   the settings card on the menu page
//     stats_page.cpp      the statistics page below it
//     overlays.cpp        the guide dot and the pause overlay, over everything
//   wiring.cpp            the sensor, the screen flow and the instructions, and the callbacks
#pragma once

#include <vector>

#include "app/scenes/exercise_scene.h"
#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "platform/math/math_types.h"
#include "platform/ui/text_anchor.h"

namespace lull {

class AudioSource;
class Button;
class ClearedNotice;
class Camera;
class CanvasGroup;
class HealthKitMindfulness;
class Image;
class InputField;
class LocalizationManager;
class MoreSettings;
class NewsletterController;
class PaceCues;
class RawImage;
class RectTransform;
class ScaleAnimation;
class Scene;
class SceneObject;
class ScrollOffset;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class UIFlow;
class WeeklyGoal;

namespace exercise {

using T = ExerciseTuning;
namespace pal = palette;
using B = UiBuilder;

// What the builders hand each other for the cross references.
struct Refs {
  Camera* particleCamera = nullptr;
  AudioSource* ambient = nullptr;
  AudioSource* bell = nullptr;
  PaceCues* paceCues = nullptr;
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
  Text* durationOnInfo = nullptr;
  Text* durationOffInfo = nullptr;
  Toggle* instructionsToggle = nullptr;
  Button* moreSettingsButton = nullptr;  // the card's last row
  MoreSettings* moreSettings = nullptr;  // the sheet it opens, over everything but the guide
  ScrollOffset* titleParallax = nullptr;
  ScaleAnimation* durationPop = nullptr;
  ScaleAnimation* checkPop = nullptr;
  CanvasGroup* lastGroup = nullptr;
  Text* lastLabel = nullptr;
  Text* lastText = nullptr;

  SceneObject* statsLabel = nullptr;
  SceneObject* statsText = nullptr;
  ClearedNotice* clearedNotice = nullptr;
  Text* newsletterHint = nullptr;
  Button* clearButton = nullptr;
  Button* manualButton = nullptr;
  Button* nextButton = nullptr;
  Button* signUpButton = nullptr;
  InputField* email = nullptr;
  Text* confirmation = nullptr;
  std::vector<SceneObject*> newsletterParts;  // shown only with the form
  Text* healthError = nullptr;
  WeeklyGoal* weeklyGoal = nullptr;  // under the diary; its minutes are set on the More settings sheet
  SceneObject* lastStatsChild = nullptr;
  // Built where another program can hold the data folder (AppOptions::storeNotices): the menu's line
  // above the title and the statistics page's line under the table that say this window's sessions
  // are not saved yet.
  bool storeNotices = false;
  Text* unsavedNotice = nullptr;
  Text* saveNotice = nullptr;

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

// ---- exercise_world.cpp
void BuildServices(Scene& scene, Refs& r);
void BuildCameras(Scene& scene, Refs& r);
void BuildParticles(Scene& scene);
void BuildSound(Scene& scene, Refs& r);

// ---- canvas.cpp: returns the touch sensor's object
SceneObject& BuildCanvas(Scene& scene, B& b, Refs& r);
// A localized text in a band of its parent, inset by the column margins.
Text& ColumnText(B& b, const char* name, SceneObject& parent, const char* key, float top, float height, int size,
                 Color color, TextAnchor align, bool raycast, float inset = pal::kMargin);

// ---- menu_page.cpp, settings_card.cpp, stats_page.cpp, overlays.cpp
void BuildMenuPage(B& b, SceneObject& content, Refs& r);
void BuildSettingsCard(B& b, SceneObject& intro, float top, Refs& r);
void BuildStatsPage(B& b, SceneObject& content, Refs& r);
void BuildGuide(B& b, SceneObject& canvas, Refs& r);
void BuildPauseOverlay(B& b, SceneObject& canvas, Refs& r);

// ---- wiring.cpp
void AddSensor(SceneObject& o, Refs& r);
UIFlow& AddFlow(Refs& r);
void AddInstructions(Refs& r);
void Bind(Scene& scene, const B& b, UIFlow& flow, Refs& r);

}  // namespace exercise
}  // namespace lull
