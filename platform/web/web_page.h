// What the page's script may ask of the running program (platform/web/web_page.js calls these
// exported functions): the report of the simulator's format for the page's checks
// (window.lull.report()), the back gesture as the back key, fingers seen as pointer events, and
// the storage the browser refused.
// The page has one program: WebPage::Attach names its engine and runner, which live for the
// page's whole life.
//
// Public surface: WebPage (Attach, SetBuild, Report, FrameTimes, PressBack, Finger, StorageRefused,
// ShowNote, SetLanguage, PrefersReducedMotion).
#pragma once

#include <string>

namespace lull {

class Engine;
class WebRunner;

class WebPage {
 public:
  static void Attach(Engine& engine, WebRunner& runner);
  // The build's name as the .wasm and the .data hold it, for the report's "build" (beside the .js's).
  static void SetBuild(std::string wasm, std::string data);
  // {"frames", "seconds", "analytics", "log", "crash_reports", "health_writes", "store", "final"}
  // as `lull sim` reports them, of the program as it is now, and "build": {"js", "wasm", "data"}.
  static std::string Report();
  // {"first_frame_end_ms", "frames", "work_ms"}: the runner's WebFrameTimes, for measuring.
  static std::string FrameTimes();
  // The back gesture (or the browser's back button): the back key, pressed and released.
  static void PressBack();
  // A finger the page's script saw as a pointer event of type "touch" (a browser that sends no
  // touch events): `phase` 0 down, 1 moved, 2 up or cancelled; x and y 0..1 across the canvas.
  static void Finger(int phase, int id, float x, float y);
  static constexpr long long kPointerTouchId = 0x70746368;
  // The browser keeps no files for this page (private mode, storage turned off): true once the
  // page's script found out before the program started.
  static bool StorageRefused();
  // A line on the page's status bar for `milliseconds` (the note on storage, in the page's language).
  static void ShowNote(const std::string& text, int milliseconds);
  // The page's language (its root element's lang), a BCP 47 tag such as "ja" or "zh-Hant", so a
  // screen reader speaks the page in the language its texts are in.
  static void SetLanguage(const std::string& tag);
  // The browser's prefers-reduced-motion matches: the start value of the calm-motion setting.
  static bool PrefersReducedMotion();
};

}  // namespace lull
