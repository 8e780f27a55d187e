// The hub of the exercise: samples the primary pointer every frame, keeps its per-frame travel in a
// speed window that spans `historyTime` seconds at the measured frame rate, and publishes the pace
// (good / too fast / too slow), touching, the pointer in several coordinate systems, the pause
// gesture, and the session side: the session clock, the stored statistics and their texts.
//
// Public surface (scene singleton, registered at activation):
//   TouchSensor::Settings {name, minSpeed, maxSpeed, hardSpeedLimit} — one difficulty preset.
//   Fields: settings, displaySizeStats, displayTwoFingerPause, touchSended, circleDataSended,
//     minSpeed, maxSpeed, hardSpeedLimit, historyTime, touchLiftTimeout, statsTime, statsLabel,
//     statsText, lastGroup, lastLabel, lastText.
//   Class-level: Instance(), referenceScreenSize(), referenceScreenCenter(), FloatToTime(f),
//     keyTotalTime, keyTotalSize, keyMaxTime, keyMaxSize, keyCount.
//   Properties: speed, isGood, isTooFast, isTooSlow, isTouching, isInstruction,
//     isFollowingInstruction, curMouse, mousePosition, mouseRay, currentTime, steadiness, isRunning,
//     totalTime, totalSize, maxTime, maxSize, count.
//   Operations: Follow, WorldToCanvas, ApplyDifficulty, DifficultyName, UpdateSession, ResetSession,
//     ReturnToMenu, HasDurationEnded, HasPassedDuration, FloatToSize.
//
// Coordinate systems: screen pixels (origin bottom-left, y up); reference units (screen pixels
// scaled so the screen height is 1136); canvas units (reference units, origin at the reference
// screen centre); render-target pixels (screen pixels rescaled to the main camera's target texture).
// Speeds are reference units per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/float_history.h"
#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"
#include "platform/services/diary_entry.h"

namespace lull {

class Canvas;
class CanvasGroup;
class SceneObject;
class Text;

class TouchSensor : public Component, public SceneSingleton<TouchSensor> {
  LULL_COMPONENT(TouchSensor)
 public:
  // One difficulty preset: a speed band and the localized string id of its name.
  struct Settings {
    std::string name;             // string id of the preset's name
    float minSpeed = 1;           // reference units per frame
    float maxSpeed = 10;          // reference units per frame
    float hardSpeedLimit = 1.1f;  // factor on maxSpeed above which a window peak replaces the mean
  };

  // Settings-store keys of the stored statistics.
  static constexpr std::string_view keyTotalTime = "totalTime";  // float, seconds
  static constexpr std::string_view keyTotalSize = "totalSize";  // float, size units
  static constexpr std::string_view keyMaxTime = "maxTime";      // float, seconds
  static constexpr std::string_view keyMaxSize = "maxSize";      // float, size units
  static constexpr std::string_view keyCount = "count";          // integer, stored sessions

  // ---- tuning values and scene references ----
  std::vector<Settings> settings;      // difficulty presets, easiest first (index 0 = difficulty 0)
  bool displaySizeStats = false;       // the statistics texts include the size figures
  bool displayTwoFingerPause = false;  // the pause gesture shows the pause statistics
  bool touchSended = false;            // "distraction" already sent for the current lift
  bool circleDataSended = false;       // "guide_circle_gone" already sent for the current session
  float minSpeed = 1;                  // lower bound of the good band, reference units per frame
  float maxSpeed = 10;                 // upper bound of the good band, reference units per frame
  float hardSpeedLimit = 1.1f;         // factor on maxSpeed; a window peak above it replaces the mean
  float historyTime = 0.5f;            // seconds spanned by the speed window
  float touchLiftTimeout = 1;          // seconds of game time a press keeps counting as touching
  float statsTime = 5;                 // seconds the last session's result stays visible
  SceneObject* statsLabel = nullptr;   // labels of the stored statistics
  SceneObject* statsText = nullptr;    // values of the stored statistics
  CanvasGroup* lastGroup = nullptr;    // fading group showing the last session's result
  Text* lastLabel = nullptr;           // label of the last session's result
  Text* lastText = nullptr;            // value of the last session's result
  Text* storeErrorText = nullptr;      // says "id_stats_not_saved" while the store cannot write, and
                                       // "id_saved_when_free" while another program holds its folder
  Text* unsavedNoticeText = nullptr;   // says "id_not_saved_yet" while a session of this window is not
                                       // in the file, or the store waits for its folder

  // ---- class-level state (computed at every activation) ----
  // (screen width ÷ (screen height ÷ 1136), 1136), reference units.
  static Vec2 referenceScreenSize() { return _referenceScreenSize; }
  // Half of referenceScreenSize.
  static Vec2 referenceScreenCenter() { return _referenceScreenCenter; }

  // ---- read-only properties (computed on every read) ----
  float speed() const { return speed_; }  // reference units per frame
  // speed within [minSpeed, maxSpeed] (inclusive) and the speed window full.
  bool isGood() const;
  bool isTooFast() const { return speed_ > maxSpeed; }
  bool isTooSlow() const { return speed_ < minSpeed; }
  // Game time < last accepted press + touchLiftTimeout.
  bool isTouching() const;
  // Guided mode: the guide dot stands in for the pointer.
  bool isInstruction() const { return track; }
  // True outside guided mode or with the pointer up; otherwise true only while the raw pointer is
  // closer to the guide dot than the canvas scale factor × 100 screen pixels.
  bool isFollowingInstruction() const;
  // The pointer (guided mode: the guide dot) in reference units, z = 0.
  Vec3 curMouse() const;
  // The pointer (guided mode: the guide dot) in render-target pixels; z passes through.
  Vec3 mousePosition() const;
  // The main camera's ray through mousePosition.
  Ray mouseRay() const;

  // Session and stored statistics (an absent key reads as 0).
  float currentTime() const { return sessionTime; }  // seconds
  bool isRunning() const { return sessionTime > 0; }
  // Sessions of this window closed and counted whose write has not reached the file.
  int unsavedSessions() const { return unsavedSessions_; }
  float totalTime() const;
  float totalSize() const;
  float maxTime() const;
  float maxSize() const;
  int count() const;

  // ---- operations ----
  // Called every frame by the guided instructions with the guide dot's scene position (screen
  // pixels of the canvas world) and whether the guide circle shows.
  void Follow(Vec3 uiPos, bool doFollow);
  // A scene position projected by the main camera into canvas units; z is the camera-space depth.
  Vec3 WorldToCanvas(Vec3 worldPos) const;

  // Sets minSpeed, maxSpeed and hardSpeedLimit interpolated between the two presets around
  // f × (presets − 1). f outside [0, 1] is clamped (with a log line); with no presets nothing
  // changes (with a log line).
  void ApplyDifficulty(float f);
  // The localized name of the preset nearest to f (halves to the even index). f is clamped as in
  // ApplyDifficulty; with no presets the result is empty. The reference stays valid until the
  // string table next changes.
  const std::string& DifficultyName(float f) const;

  // Advances the session clock and size by one touching frame.
  void UpdateSession();
  // Percent of the running session's counted time whose pace was judged in the band (0 before the
  // session has counted any).
  float steadiness() const;
  // Closes the session: analytics, stored statistics, health-store export, result texts.
  void ResetSession();
  // The back key during a session: closes it and ends touching at once.
  void ReturnToMenu();
  // A counting session has reached the chosen session length.
  bool HasDurationEnded() const;
  // True in exactly the frames in which the session clock passes `seconds` (and, repeating, every
  // further 60 seconds).
  bool HasPassedDuration(float seconds, bool repeatEveryMinute) const;

  // Seconds as hours:minutes:seconds ("01:02:05", "100:00:00"); fractions of a second dropped.
  static std::string FloatToTime(float f);
  // The same into `out`, reusing its storage.
  static void FloatToTime(float f, std::string& out);
  // Size units (20 = the screen width) as a length with two decimals and the localized unit.
  std::string FloatToSize(float f) const;
  // The same into `out`, reusing its storage.
  void FloatToSize(float f, std::string& out) const;

  // The stored statistics changed outside a session (the store was cleared): the texts show them now.
  void RefreshStoredStatistics();
  // The menu's notice asks before quitting with unsaved sessions ("id_quit_unsaved") until they are
  // saved.
  void AskBeforeQuitting();

  void Inspect(Inspector& in) override;
  TouchSensor();
  ~TouchSensor() override;
  void OnActivate() override;
  void OnFrame() override;
  void OnTeardown() override;

 private:
  void RebuildStatsTexts();
  // The diary's row for the session being closed (its wall-clock span, counts and settings).
  DiaryEntry DiaryEntryOfSession() const;
  void KeepScreenAwake(bool on);
  // Logs "Session Saved!" for a stored session whose write committed late, tells the user
  // (storeErrorText, unsavedNoticeText) while the store's writes are failing or wait for its folder,
  // and rebuilds the statistics texts when the store read its file again.
  void FollowStoredSessions();
  // At teardown: one more try at this window's unsaved sessions, then a log line and a crash report
  // for those the file still lacks.
  void SayWhatIsUnsaved();
  const std::string& Localized(std::string_view id) const;
  float ClampDifficulty(float f, const char* what) const;

  static inline Vec2 _referenceScreenSize{};
  static inline Vec2 _referenceScreenCenter{};

  Vec3 preMouse{};                // pointer of the previous frame (reference units after the first frame)
  float lastTouchTime = -100;     // game time of the last accepted press, seconds
  FloatHistory speedHistory{30};  // per-frame pointer travel, reference units
  float speed_ = 0;
  Canvas* canvas = nullptr;         // nearest canvas among the parents
  Vec3 trackPos{};                  // guide-dot position, screen pixels
  bool track = false;               // guided mode
  bool trackLastFrame_ = false;     // `track` when the previous frame sampled
  bool updateInfo = true;           // the stored-statistics texts must be rebuilt
  bool sessionStarted = false;      // the running session counts for the statistics
  float sessionTime = 0;            // seconds
  float sessionSize = 0;            // size units
  float steadyTime_ = 0;            // counted seconds of the session judged in the band
  float preTime = 0;                // sessionTime before its last increase, seconds
  float pauseTime = 10000;          // seconds since the last session was closed
  double sessionStartUtc_ = 0;      // wall clock at the session's first counted frame, seconds since 1970 UTC
  float appliedDifficulty_ = 0.5f;  // the difficulty the band was last set from, 0..1
  int unsavedSessions_ = 0;         // stored sessions whose write has not reached the file yet
  uint64_t unsavedWrite_ = 0;       // the store's change number of the latest of them
  int storeNotice_ = 0;             // what storeErrorText says: 0 nothing, 1 not saved, 2 waiting
  bool showingUnsaved_ = false;     // unsavedNoticeText is showing
  bool askingToQuit_ = false;       // unsavedNoticeText asks before quitting with unsaved sessions
  uint64_t seenReloads_ = 0;
  int seenRecreations_ = 0;       // the store's reloads() the statistics texts were built from
  bool awaitingRelease_ = false;  // the back key closed the session under a held press
  bool menuLeftSession_ = false;  // the menu has gone below its shown state since the last close
  bool screenKeptAwake_ = false;  // the device was asked to keep the screen awake for this session

  // Scratch for the statistics texts, kept so rebuilding reuses storage.
  std::string scratchA_, scratchB_, scratchC_;
  // The id returned as its own text when no string table exists.
  mutable std::string localizedFallback_;
  // A new string table marks the statistics texts for rebuilding: their labels are localized, and
  // the first build usually runs before the language file has arrived. The listener checks the
  // token, so it does nothing once this sensor is gone; it is added once per manager.
  std::shared_ptr<TouchSensor*> alive_;
  const void* subscribedTo_ = nullptr;
};

void to_json(nlohmann::json& j, const TouchSensor::Settings& s);
void from_json(const nlohmann::json& j, TouchSensor::Settings& s);

}  // namespace lull
