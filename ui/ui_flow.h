// The screen flow: one vertical scroll view with the menu page on top (where the exercise takes
// place, under the menu overlay that fades out while the user touches) and the statistics page
// below it. Owns the settings (difficulty, session length, guided instructions) and their stored
// preferences, and every frame rings the bell, fades the menu, handles the back key, keeps the
// scroll view on its current page, turns the arrow, moves the camera, sets the blob scale and shows
// the hint text.
//
// Public surface (scene singleton, registered at activation with its UIFlowState):
//   Fields: introGroup, scrollRect (UIFlowState), aboutButton, difficulty, difficultySlider, difficultyText,
//     duration, useDuration, enableInstructions (UIFlowState), durationSlider, durationText, durationText2,
//     durationOnInfo, durationOffInfo, showInstructions, audioSource, bellSource, duraText,
//     duraText2, fastText, slowText, textBright, textDark, fadeTime, cameraNormal, cameraFocus,
//     cameraClose, cameraBlur, instructionText, clearLabel, clearConfirmText, clearConfirmTime, sheetOpen.
//   Properties: menuAlpha, showingMenu, showingStats (UIFlowState), textColor, hintAlpha, hintClaimsPlace,
//     clearArmed.
//   Handlers: OnDifficultyChange, OnDurationChange, OnInstructionsChange, OnReduceMotionChange,
//     OnShowMenu, OnShowStats,
//     OnClearTapped, ClearStoredSettings, OnLocalizationLoaded.
//   Class-level: Instance().
//
// Units: positions of UI elements are canvas units; scroll positions are normalized (1 = content at
// its top, the menu page); times are seconds of game time, so the flow stands still while the pause
// overlay has stopped the clock.
#pragma once

#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"
#include "ui/page_navigation.h"
#include "platform/ui/ui_event.h"

namespace lull {

class AudioSource;
class CanvasGroup;
class RectTransform;
class Slider;
class Text;
class Toggle;
class UILocalizer;

class UIFlow : public Component, public UIFlowState, public SceneSingleton<UIFlow> {
  LULL_COMPONENT(UIFlow)
 public:
  // Settings-store keys of the preferences.
  static constexpr std::string_view keyDifficulty = "difficulty";      // float, 0..1
  static constexpr std::string_view keyDuration = "duration";          // float, minutes
  static constexpr std::string_view keyInstructions = "instructions";  // integer, 1 on / 0 off
  static constexpr std::string_view keyReduceMotion = "reduceMotion";  // integer, 1 on / 0 off
  // A duration at or above this many minutes means an unlimited session.
  static constexpr float kUnlimitedMinutes = 31;
  // The arrow between the pages rests this far below the top of the scroll content (canvas units),
  // and moves down by kArrowDrop more as it turns; the statistics page rests with the content moved
  // up by |kArrowRestY| of its scroll range.
  static constexpr float kArrowRestY = -1086;
  static constexpr float kArrowDrop = 70;
  // The main camera's local position on the menu page (cameraNormal's default).
  static constexpr Vec3 kCameraNormal{0, 0, -20};

  // ---- scene references and tuning values ----
  CanvasGroup* introGroup = nullptr;     // the menu overlay, faded with the menu fade
  RectTransform* aboutButton = nullptr;  // the arrow between the pages
  float difficulty = 0.5f;               // 0..1
  Slider* difficultySlider = nullptr;
  Text* difficultyText = nullptr;  // the difficulty's name
  Slider* durationSlider = nullptr;
  Text* durationText = nullptr;     // "10 minutes"; "∞ minutes" when unlimited
  Text* durationText2 = nullptr;    // a second display of the same text
  Text* durationOnInfo = nullptr;   // explanation shown while a session length applies
  Text* durationOffInfo = nullptr;  // explanation shown while the length is unlimited
  Toggle* showInstructions = nullptr;
  AudioSource* audioSource = nullptr;             // ambient sound stopped once the menu is up and it is silent
  AudioSource* bellSource = nullptr;              // rung when the session length passes (its clip, one shot)
  std::string duraText = "This pause is # long";  // every '#' becomes the duration text
  std::string duraText2 = "\u221E pause";         // the hint of an unlimited session
  // Counted texts (localization/counted_text.h) for the length and its hint, and the string id of
  // the unlimited length's name. Empty: the two-digit number and the minutes word, and duraText.
  std::string minutesCountText;         // "id_minutes_count": "1 minute", "10 minutes"
  std::string duraCountText;            // "id_duration_hint_count": "This pause is 10 minutes long"
  std::string noLimitText;              // "id_no_limit"
  std::string fastText = "id_fast";     // string id of the too-fast hint
  std::string slowText = "id_slow";     // string id of the too-slow hint
  Color textBright{1, 1, 1, 1};         // hint colour over dark backgrounds
  Color textDark{0.5f, 0.5f, 0.5f, 1};  // hint colour over bright backgrounds
  float fadeTime = 1;                   // seconds for the hint to fade fully in or out
  float idleFrameRate = 15;             // frames per second while the menu is left alone (see FramePace); 0: full rate
  Vec3 cameraNormal = kCameraNormal;    // main camera's local position on the menu page
  float cameraFocus = 40;               // blob scale on the menu page
  Vec3 cameraClose{0, 0, -7};           // main camera's local position on the statistics page
  float cameraBlur = 2;                 // blob scale on the statistics page
  // A text sharing the hint's place (the guided instruction): one message at a time, so the hint
  // waits while this one can be seen.
  Text* instructionText = nullptr;
  // The clear button's label: while a first tap waits for the second it says what will go.
  UILocalizer* clearLabel = nullptr;
  std::string clearConfirmText = "id_clear_settings_confirm";  // string id of the asking label
  float clearConfirmTime = 4;  // seconds of real time the second tap may follow the first
  // Page Up/Down and the wheel between the pages; the page shown bounds the Tab walk.
  PageNavigation pages;
  // A sheet lies over the menu (More settings) and takes the back key itself: the flow neither
  // quits nor changes pages on it. Written by the sheet.
  bool sheetOpen = false;
  // Raised when the clear button's second tap has erased the data; the page is on its way back
  // to the top of the statistics.
  Event<> onCleared;

  // The current hint colour (the instruction text uses it too).
  Color textColor() const { return baseColor; }
  // The hint's current alpha (0 without a hint text): texts sharing its place wait while it shows.
  float hintAlpha() const;
  // The hint is wanted or still showing: a text sharing its place gives way.
  bool hintClaimsPlace() const { return hintClaimsPlace_; }
  // A first tap on the clear button waits for the second.
  bool clearArmed() const { return clearArmedAt_ >= 0; }

  // ---- handlers ----
  void OnDifficultyChange(float f);
  void OnDurationChange(float f);
  void OnInstructionsChange(bool b);
  // Stores the calm-motion choice; without one stored the device's preference holds.
  void OnReduceMotionChange(bool b);
  void OnShowMenu();
  void OnShowStats();
  // The clear button: the first tap asks (the label says what will be cleared), a second one within
  // clearConfirmTime clears; otherwise the question lapses and nothing is cleared.
  void OnClearTapped();
  // Deletes every key of the settings store; the fields keep their values.
  void ClearStoredSettings();
  void OnLocalizationLoaded();

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  void Bell();
  void MenuFade(float dt);
  void BackKey();
  // Returns whether a pull toward a resting position below p was applied (the statistics page
  // springing back down to T).
  bool PageLogic(float p, float T, bool pressed, float dt);
  // Moves the scroll position from p toward `target` by the frame's share of the spring.
  void PullTo(float p, float target, float dt);
  void Arrow(float p, float T, bool pulledDown);
  void ZoomAndCamera(float p, float dt);
  void HintText(float dt);
  void DurationInfo(float dt);
  void ReportDistraction(std::string_view type);
  // The clear button's label back to its own text; the question is dropped.
  void DisarmClear();
  // The text of a string id, or the id itself without a string table.
  std::string_view Localized(std::string_view id) const;

  Text* text = nullptr;           // the hint text on this object; optional
  Color baseColor{};              // current hint colour
  float fade = 0;                 // hint visibility 0..1
  float zoom = 0;                 // page-change progress driving the camera and the blob scale
  Vec3 aboutPos{};                // aboutButton's local position at activation, canvas units
  bool sendStats = true;          // the next full showing of the hint may report a distraction
  Color colorOn{};                // durationOnInfo's colour at activation
  Color colorOff{};               // colorOn, transparent
  bool hasBeenDown = false;       // the content has gone low enough to allow the drag back to the menu
  bool dragSwitch = false;        // the pointer has been held since the last release was judged
  bool hintClaimsPlace_ = false;  // the hint is wanted or has not yet faded out
  bool quitAsked_ = false;        // the back key asked once before quitting with unsaved sessions
  float clearArmedAt_ = -1;       // real time of the clear button's first tap; negative when not asking
  bool backToStatsTop_ = false;   // after a clear: the page glides back to the top of the statistics
  float pauseGiveWay_ = 1;        // 0 while the pause overlay shows: the hint gives it the screen
  std::string clearKey_;          // clearLabel's own string id, taken at activation

  // Scratch reused every frame (sized at activation): the hint message and the duration label.
  std::string message_;
  std::string durationLabel_;
};

}  // namespace lull
