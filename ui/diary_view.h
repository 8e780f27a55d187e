// The practice diary on the statistics page: a bar for each of the last 14 days in the user's time
// zone (today at the right; the height follows the day's counted minutes against the busiest day, an
// empty day is a faint dot), the day names, the minutes of the fortnight, and the five latest
// sessions (local date and time, length, size, and how steady the pace was: "steady 82 %"); while
// the diary is empty, one line in their place.
// It reads the settings store's diary and rebuilds only when the diary, the day or the string table
// changed. OnExportTapped hands the diary to the user as a JSON file (the device's save call) and
// says where it went.
//
// Public surface: fields bars, dots, dayNames, barMaxHeight, barMinHeight, filled, emptyLine,
// fortnightText, rowDates, rowValues, rows, exportStatus, steadinessTone; MarkDirty, OnExportTapped; properties
// barMinutes, listTexts (what is shown, for the simulator).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/services/diary_summary.h"

namespace lull {

class Image;
class Text;
class SceneObject;

class DiaryView : public Component {
  LULL_COMPONENT(DiaryView)
 public:
  static constexpr int kDays = 14;
  static constexpr int kRows = 5;

  std::vector<Image*> bars;          // kDays, oldest first; height set from the day's minutes
  std::vector<Image*> dots;          // kDays: shown instead of the bar on a day without sessions
  std::vector<Text*> dayNames;       // kDays: localized weekday abbreviations
  float barMaxHeight = 100;          // canvas units: the busiest day's bar
  float barMinHeight = 8;            // canvas units: the shortest bar of a day with a session
  SceneObject* filled = nullptr;     // the chart and the list, shown once the diary holds a session
  SceneObject* emptyLine = nullptr;  // the kind line, shown while it holds none
  Text* fortnightText = nullptr;     // "# minutes in the last two weeks"
  std::vector<Text*> rowDates;       // kRows, newest first
  std::vector<Text*> rowValues;
  std::vector<SceneObject*> rows;  // hidden beyond the number of sessions
  Text* exportStatus = nullptr;    // where the export went, or that it failed
  bool steadinessTone = true;      // a bar's colour is fuller the steadier its day's sessions were

  // The string table changed: the texts are rebuilt in the next late frame.
  void MarkDirty() { dirty_ = true; }
  void OnExportTapped();

  // The bars' minutes, oldest first, and the list's texts ("date | length | size"), as shown.
  std::vector<float> barMinutes() const;
  std::vector<std::string> listTexts() const;

  DiaryView();
  ~DiaryView() override;
  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  void Rebuild();
  void FormatDate(const LocalDate& d, std::string& out) const;

  std::array<DiaryDay, kDays> days_{};
  uint64_t seenVersion_ = ~uint64_t{0};
  int64_t seenDay_ = INT64_MIN;
  bool dirty_ = true;
  std::string scratch_, part_, value_;
  std::vector<Color> barColors_;  // each bar's colour as built: a fully steady day's
  // The string table's load-complete listener checks the token, so it does nothing once this view
  // is gone; it is added once per manager.
  std::shared_ptr<DiaryView*> alive_;
  const void* subscribedTo_ = nullptr;
};

}  // namespace lull
