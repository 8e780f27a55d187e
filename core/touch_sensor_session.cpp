// The session side of the touch sensor: the session clock and size, closing a session into the
// stored statistics and the health store, the result and statistics texts, the duration checks and
// the time and size formatters.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/shared_state.h"
#include "core/stored_session.h"
#include "core/touch_sensor.h"
#include "health/health_kit_mindfulness.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

// Sessions of this many seconds or less are not stored.
constexpr float kShortestStoredSession = 10;

// The text element of child `i` of `o`, or null.
Text* ChildText(SceneObject* o, int i) {
  if (!o || o->transform().childCount() <= i) return nullptr;
  return o->transform().GetChild(i)->object().GetComponent<Text>();
}

Text* OwnText(SceneObject* o) { return o ? o->GetComponent<Text>() : nullptr; }

// Why StoreSession refused a fitted row: its settings are out of bounds, or every start before it was
// taken.
const char* DiaryEntryProblemOrTaken(const SettingsStore& store, const DiaryEntry& row) {
  if (const char* why = DiaryEntryProblem(row)) return why;
  return store.HasDiaryEntry(row.startMs) ? "its start is taken" : "the diary refused it";
}

void AppendInt(std::string& out, int v) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", v);
  if (n > 0) out.append(buf, static_cast<size_t>(n));
}

}  // namespace

// ---- stored statistics ----

float TouchSensor::totalTime() const { return engine().settings().GetFloat(keyTotalTime, 0); }
float TouchSensor::totalSize() const { return engine().settings().GetFloat(keyTotalSize, 0); }
float TouchSensor::maxTime() const { return engine().settings().GetFloat(keyMaxTime, 0); }
float TouchSensor::maxSize() const { return engine().settings().GetFloat(keyMaxSize, 0); }
int TouchSensor::count() const { return engine().settings().GetInt(keyCount, 0); }

// ---- the session ----

void TouchSensor::UpdateSession() {
  // Only a session whose last advancing frame was outside guided mode counts.
  sessionStarted = !track;
  if (!(sessionTime > 0)) sessionStartUtc_ = engine().time().utcNow();
  KeepScreenAwake(true);
  preTime = sessionTime;
  sessionTime += engine().time().deltaTime();
  const ParticleEmissionState* emission = engine().singletons().Get<ParticleEmissionState>();
  if (emission) sessionSize = std::max(sessionSize, emission->size());
}

float TouchSensor::steadiness() const {
  if (!(sessionTime > 0)) return 0;
  return std::clamp(steadyTime_ / sessionTime * 100, 0.f, 100.f);
}

void TouchSensor::ResetSession() {
  Engine& e = engine();
  // Reports the timed event the soundscape started, with its elapsed time.
  if (sessionTime > 0) e.analytics().SendEvent("session_start");

  if (sessionStarted) {
    if (sessionTime > kShortestStoredSession) {
      // The five statistics and the diary row are one decision, committed in one transaction: a
      // process killed at any moment leaves the count, the totals and the rows agreeing.
      SettingsStore& store = e.settings();
      const DiaryEntry row = FitSessionRow(DiaryEntryOfSession());
      const bool stored = StoreSession(store, row);
      if (!stored) e.log().Write(std::string("Session not stored: ") + DiaryEntryProblemOrTaken(store, row));
      const bool saved = stored && store.IsCommitted(store.lastWrite());
      if (stored && !saved) {
        // Kept by the store and retried; saved is said only once the file has it.
        ++unsavedSessions_;
        unsavedWrite_ = store.lastWrite();
      }

      // The recorded interval ends now (wall clock, UTC) and is as long as the counted touching
      // time, not the wall-clock time since the first touch.
      if (HealthKitMindfulness* health = engine().singletons().Get<HealthKitMindfulness>()) {
        double end = e.time().utcNow();
        health->WriteMindfulSession(end - static_cast<double>(sessionTime), end);
      }

      pauseTime = 0;

      scratchA_.assign(Localized("id_time_stat"));
      FloatToTime(sessionTime, scratchB_);
      if (displaySizeStats) {
        scratchA_ += "\n\nSize";
        scratchB_ += "\n\n";
        FloatToSize(sessionSize, scratchC_);
        scratchB_ += scratchC_;
      }
      if (lastLabel) lastLabel->SetText(scratchA_);
      if (lastText) lastText->SetText(scratchB_);
      if (saved) e.log().Write("Session Saved!");
    } else {
      pauseTime = statsTime;
      if (lastText) lastText->SetText("");
    }
    if (lastGroup) lastGroup->alpha = 0;
    updateInfo = true;
  }

  sessionStarted = false;
  preTime = 0;
  sessionTime = 0;
  sessionSize = 0;
  steadyTime_ = 0;
  menuLeftSession_ = false;
  KeepScreenAwake(false);

  if (updateInfo) {
    RebuildStatsTexts();
    updateInfo = false;
  }
}

// From the session's first touching frame to its close, so a resting finger or a long pause with
// the eyes closed never finds the screen dimmed or locked; the device is asked only on a change.
void TouchSensor::KeepScreenAwake(bool on) {
  if (on == screenKeptAwake_) return;
  screenKeptAwake_ = on;
  engine().deviceServices().KeepScreenAwake(on);
}

DiaryEntry TouchSensor::DiaryEntryOfSession() const {
  const UIFlowState* flow = engine().singletons().Get<UIFlowState>();
  DiaryEntry d;
  const double end = engine().time().utcNow();
  d.endMs = static_cast<int64_t>(std::floor(end * 1000));
  // The first counted frame added the frame before it, and a wall clock may be set back during a
  // session: the span is never shorter than the time it counted.
  const double start = std::min(sessionStartUtc_, end - static_cast<double>(sessionTime));
  d.startMs = static_cast<int64_t>(std::floor(start * 1000));
  d.seconds = sessionTime;
  d.size = sessionSize;
  if (!settings.empty()) {
    const int last = static_cast<int>(settings.size()) - 1;
    const int i = std::clamp(mathf::RoundToEvenInt(static_cast<float>(last) * appliedDifficulty_), 0, last);
    d.difficulty = settings[static_cast<size_t>(i)].name;
  }
  d.difficultyValue = appliedDifficulty_;
  d.minSpeed = minSpeed;
  d.maxSpeed = maxSpeed;
  d.steadiness = steadiness();
  if (flow) {
    d.lengthMinutes = flow->duration;
    d.lengthReached = flow->useDuration && sessionTime >= flow->duration * 60;
    d.guided = flow->enableInstructions;
  }
  return d;
}

void TouchSensor::FollowStoredSessions() {
  Engine& e = engine();
  const SettingsStore& store = e.settings();
  if (store.recreations() != seenRecreations_) {
    // The data folder was removed under the program and made again: said once, in the log.
    seenRecreations_ = store.recreations();
    e.log().Write(store.warning());
  }
  if (store.reloads() != seenReloads_) {
    // Another program's sessions are in the figures now.
    seenReloads_ = store.reloads();
    updateInfo = true;
  }
  if (unsavedSessions_ > 0 && store.IsCommitted(unsavedWrite_)) {
    for (; unsavedSessions_ > 0; --unsavedSessions_) e.log().Write("Session Saved!");
  }
  const int notice = store.waitingForLock() ? 2 : store.writesFailing() ? 1 : 0;
  // Set on a change only; again while a new string table is pending (updateInfo), so the text
  // follows a language file that arrives after the failure.
  if (storeErrorText && (notice != storeNotice_ || (notice != 0 && updateInfo))) {
    storeErrorText->SetText(notice == 2   ? std::string_view(Localized("id_saved_when_free"))
                            : notice == 1 ? std::string_view(Localized("id_stats_not_saved"))
                                          : std::string_view{});
  }
  storeNotice_ = notice;
  const bool unsaved = store.waitingForLock() || unsavedSessions_ > 0;
  // The question before quitting stays until the sessions it asks about are saved.
  const bool asking = askingToQuit_ && unsavedSessions_ > 0;
  if (unsavedNoticeText && (unsaved != showingUnsaved_ || asking != askingToQuit_ || (unsaved && updateInfo))) {
    unsavedNoticeText->SetText(asking    ? std::string_view(Localized("id_quit_unsaved"))
                               : unsaved ? std::string_view(Localized("id_not_saved_yet"))
                                         : std::string_view{});
  }
  showingUnsaved_ = unsaved;
  askingToQuit_ = asking;
}

void TouchSensor::AskBeforeQuitting() {
  askingToQuit_ = true;
  if (unsavedNoticeText) unsavedNoticeText->SetText(Localized("id_quit_unsaved"));
}

void TouchSensor::SayWhatIsUnsaved() {
  Engine& e = engine();
  SettingsStore& store = e.settings();
  if (unsavedSessions_ == 0 || store.IsCommitted(unsavedWrite_)) return;
  // A last attempt; what still fails is said, since the sessions end with this program.
  if (store.FlushAtExit() && store.IsCommitted(unsavedWrite_)) {
    for (; unsavedSessions_ > 0; --unsavedSessions_) e.log().Write("Session Saved!");
    return;
  }
  std::string line =
      "Not saved: " + std::to_string(unsavedSessions_) +
      (unsavedSessions_ == 1 ? " session of this window is lost (" : " sessions of this window are lost (");
  line += store.waitingForLock() ? store.lockError() : store.writeError();
  line += ")";
  // The report goes to the log (stderr on the desktop) and to the crash reports' file.
  e.crashReporter().NotifyError(line);
}

void TouchSensor::RefreshStoredStatistics() {
  RebuildStatsTexts();
  updateInfo = false;
}

void TouchSensor::RebuildStatsTexts() {
  const float tTotal = totalTime(), sTotal = totalSize(), tMax = maxTime(), sMax = maxSize();
  const int n = count();
  std::string& values = scratchA_;
  std::string& part = scratchB_;
  if (displaySizeStats) {
    values.clear();
    AppendInt(values, n);
    values += "\n\n";
    FloatToTime(tTotal, part);
    values += part;
    values += "\n\n";
    FloatToSize(sTotal, part);
    values += part;
    values += "\n\n";
    FloatToTime(tMax, part);
    values += part;
    values += "\n\n";
    FloatToSize(sMax, part);
    values += part;
    if (Text* t = OwnText(statsText)) t->SetText(values);

    std::string& labels = scratchC_;
    labels.assign(Localized("id_number_of_pauses"));
    labels += "\n\n";
    labels += Localized("id_total_time");
    labels += "\n\nTotal size\n\n";
    labels += Localized("id_longest_time");
    labels += "\n\nLargest size";
    if (Text* t = OwnText(statsLabel)) t->SetText(labels);
    return;
  }

  static constexpr std::string_view kLabels[3] = {"id_number_of_pauses", "id_total_time", "id_longest_time"};
  for (int i = 0; i < 3; ++i)
    if (Text* t = ChildText(statsLabel, i)) t->SetText(Localized(kLabels[i]));
  values.clear();
  AppendInt(values, n);
  if (Text* t = ChildText(statsText, 0)) t->SetText(values);
  FloatToTime(tTotal, part);
  if (Text* t = ChildText(statsText, 1)) t->SetText(part);
  FloatToTime(tMax, part);
  if (Text* t = ChildText(statsText, 2)) t->SetText(part);
}

void TouchSensor::ReturnToMenu() {
  if (!(sessionTime > 0)) return;
  ResetSession();
  // Touching ends at once: the menu fades in without waiting for the lift timeout.
  lastTouchTime = engine().time().time() - 1000;
  // The finger may still be down; that press must not open the next session.
  awaitingRelease_ = engine().input().pointerHeld();
}

bool TouchSensor::HasDurationEnded() const {
  const UIFlowState* flow = engine().singletons().Get<UIFlowState>();
  return sessionStarted && flow && flow->useDuration && sessionTime >= flow->duration * 60;
}

bool TouchSensor::HasPassedDuration(float seconds, bool repeatEveryMinute) const {
  if (!sessionStarted) return false;
  if (preTime < seconds && seconds <= sessionTime) return true;
  if (!repeatEveryMinute) return false;
  if (sessionTime < seconds) return false;
  // Remainders with the sign of the dividend: the minute wrapped in this frame when it shrank.
  float a = std::fmod(sessionTime - seconds, 60.f);
  float b = std::fmod(preTime - seconds, 60.f);
  return b > a;
}

// ---- formatters ----

std::string TouchSensor::FloatToTime(float f) {
  std::string out;
  FloatToTime(f, out);
  return out;
}

void TouchSensor::FloatToTime(float f, std::string& out) {
  // A span of 100 ns ticks, truncated toward zero; NaN reads as 0 and the span is bounded.
  constexpr double kTicksPerSecond = 1e7;
  constexpr double kMaxTicks = 9.2e18;
  double ticksD = std::isnan(f) ? 0.0 : std::trunc(static_cast<double>(f) * kTicksPerSecond);
  ticksD = std::clamp(ticksD, -kMaxTicks, kMaxTicks);
  int64_t ticks = static_cast<int64_t>(ticksD);
  // A negative span (not produced by a session) reads as its length with a minus sign.
  const bool negative = ticks < 0;
  if (negative) ticks = -ticks;
  const int64_t totalSeconds = ticks / 10000000;
  const int64_t hours = totalSeconds / 3600;
  const int minutes = static_cast<int>((totalSeconds / 60) % 60);
  const int secs = static_cast<int>(totalSeconds % 60);
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%s%02lld:%02d:%02d", negative ? "-" : "", static_cast<long long>(hours),
                        minutes, secs);
  out.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string TouchSensor::FloatToSize(float f) const {
  std::string out;
  FloatToSize(f, out);
  return out;
}

void TouchSensor::FloatToSize(float f, std::string& out) const {
  const Device& d = engine().device();
  float mm = f;
  // 20 size units span the screen width; without a density they are taken as millimetres.
  if (d.dpi > 0) mm = ((f / 20) * static_cast<float>(d.screenWidth)) / d.dpi * 25.4f;
  float value = mm;
  const char* unit = "id_millimeters";
  if (mm < 10) {
  } else if (mm < 1000) {
    value = mm / 10;
    unit = "id_centimeters";
  } else if (mm < 1000000) {
    value = mm / 1000;
    unit = "id_meters";
  } else {
    value = mm / 1000000;
    unit = "id_kilometers";
  }
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  out.assign(buf, n > 0 ? std::min(static_cast<size_t>(n), sizeof buf - 1) : 0);
  // No separator: any space belongs to the language file's unit text.
  out += Localized(unit);
}

}  // namespace lull
