// "exercise": the main experience, build index 0. The user rests a finger on the menu page and
// moves it slowly; the particle field grows inside the blob while the pace is good, the menu fades
// away, guided instructions lead on, and lifting the finger brings the menu back and closes the
// session. A second page below the menu holds the statistics, the newsletter form and the links.
//
// Public surface: BuildExerciseScene(scene); ExerciseTuning (the tuning values the scene sets, in
// the units the components read); ExercisePaths (object paths the tests and scenarios address);
// ManualUrl(assetsRoot) (the file:// address of the installed user guide), ManualPath(assetsRoot).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/math_types.h"

namespace lull {

class Scene;

struct ExerciseTuning {
  // Culling layer of the particles: only the particle camera draws it, into the blob texture.
  static constexpr int kParticleLayer = 8;

  // Difficulty presets, reference units per frame (1136 units = the screen height). A relaxed slow
  // stroke of 0.15 screen heights per second is 2.8 units per frame at 60 fps and lies inside every
  // band; the guide dot (below) moves at 0.95 to 2.1 units per frame and does too, so following it
  // is always a good pace.
  struct Preset {
    const char* name;
    float minSpeed, maxSpeed, hardSpeedLimit;
  };
  static constexpr std::array<Preset, 3> kPresets{{
      {"id_difficulty_easy", 0.5f, 9.0f, 1.3f},
      {"id_difficulty_medium", 0.8f, 6.5f, 1.2f},
      {"id_difficulty_hard", 0.9f, 4.5f, 1.1f},
  }};

  // Progress emitter, size units (= world units of particle size; the view is 23 units high at
  // the resting camera distance of 20). At a good pace the size climbs 0.3 units per second: the
  // field is four times its resting size after ten seconds and spans a phone's width after forty.
  static constexpr float kStartSize = 1;
  static constexpr float kSmoothIn = 0.3f;     // size units per second while the pace is good
  static constexpr float kSmoothOut = 0.1f;    // while it is not: a third of the growth rate
  static constexpr float kSmoothOutFast = 20;  // while the menu comes back

  // Guide dot: figure-eight 4 × kMotionRadius wide and 2 × kMotionRadius high (canvas units),
  // centred at kGuideCentre; at 0.45-0.5 radians per second (the sensor's maxSpeed × 0.1, at most
  // 0.5) it moves 0.95-2.1 units per frame.
  static constexpr float kMotionRadius = 90;
  static constexpr Vec2 kGuideCentre{0, -80};
  // Ring around the dot: the finger counts as following inside 100 canvas units (the sensor's rule).
  static constexpr float kCircleDiameter = 200;

  // World position the field rests at (touch plane z = 0): in the empty middle of the menu page,
  // 238 canvas units above the screen centre (11.55 world units are half the canvas, 568 units),
  // between the how-to line and the invitation.
  static constexpr Vec3 kRestingField{0, 4.85f, 0};

  // Camera depth (world z; the touch plane is z = 0) while a finger is down: the camera creeps
  // from the menu's distance of 20 (UIFlow::kCameraNormal) toward 16.
  static constexpr float kZoomNear = -16;

  // Parallax of the menu title, canvas units per unit of scroll position.
  static constexpr float kTitleParallax = 150;
};

// Paths of the objects the tests, scenarios and inspector views address.
struct ExercisePaths {
  static constexpr const char* kCanvas = "Canvas";
  static constexpr const char* kScrollView = "Canvas/Scroll View";
  static constexpr const char* kContent = "Canvas/Scroll View/Content";
  static constexpr const char* kIntroGroup = "Canvas/Scroll View/Content/Menu Page/Intro Group";
  static constexpr const char* kTitle = "Canvas/Scroll View/Content/Menu Page/Intro Group/Title 1";
  static constexpr const char* kSettings = "Canvas/Scroll View/Content/Menu Page/Intro Group/Settings";
  static constexpr const char* kArrow = "Canvas/Scroll View/Content/Menu Page/Intro Group/Arrow";
  static constexpr const char* kStatsPage = "Canvas/Scroll View/Content/Stats Page";
  static constexpr const char* kTouchSensor = "Canvas/Touch Sensor";
  static constexpr const char* kHint = "Canvas/Hint";
  static constexpr const char* kInstruction = "Canvas/Instruction";
  static constexpr const char* kDot = "Canvas/Guide/Dot";
  static constexpr const char* kPauseStats = "Canvas/Pause Stats";
  static constexpr const char* kEmitter = "Progress Emitter";
  static constexpr const char* kMainCamera = "Main Camera";
  static constexpr const char* kParticleCamera = "Main Camera/Particle Camera";
  static constexpr const char* kAmbient = "Sound/Ambient";
  static constexpr const char* kServices = "Services";
};

void BuildExerciseScene(Scene& scene);

// The user guide's page for a language file ("english.xml" → "english.html"): the guide folder
// installed beside the shipped one (<prefix>/share/doc/lull/guide, assets in <prefix>/share/lull/
// assets) or the source guide/ folder in the build tree (where the assets folder is the source
// one). ManualPath is its absolute path (empty when the page is not there), ManualUrl its file://
// address; GuidePage the page's name inside the guide folder, which is also its address on the
// browser site ("guide/english.html" beside the program).
std::string GuidePage(const std::string& languageFile);
std::string ManualPath(const std::string& assetsRoot, const std::string& languageFile = "english.xml");
std::string ManualUrl(const std::string& assetsRoot, const std::string& languageFile = "english.xml");
// Every guide page installed beside the shipped folder (the desktop opens only these files).
std::vector<std::string> GuidePaths(const std::string& assetsRoot);

}  // namespace lull
