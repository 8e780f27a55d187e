/*
 * Fills the chart and list of the practice diary, whose widgets are handed in from outside, with
 * the sessions in the settings store. OnActivate records the bars' original colours and listens
 * for string table loads; OnLateFrame then decides whether anything has changed and calls Rebuild,
 * which sums the sessions up by day and writes heights, colours and texts. Missing widgets are
 * skipped one by one, so a partly wired page still works. The texts are put together in the shared
 * buffers scratch_, part_ and value_, so each has to be handed to its widget before the next one
 * is built. The export reads the store directly and does not depend on a rebuild.
 */
#include "ui/diary_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/touch_sensor.h"
#include "localization/cldr_date.h"
#include "localization/counted_text.h"
#include "localization/localization_manager.h"
#include "localization/saved_answer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/services/diary_file.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

// The alpha share of a bar whose day was never in the band; a fully steady day is the plain colour.
constexpr float kFaintestTone = 0.35f;

// Indexed by LocalDate's weekday, so the order must stay with Sunday at 0.
constexpr const char* kWeekdayIds[7] = {"id_weekday_sun", "id_weekday_mon", "id_weekday_tue", "id_weekday_wed",
                                        "id_weekday_thu", "id_weekday_fri", "id_weekday_sat"};

// Without a localization manager the id itself is the answer. The callers pass literals, so that
// view stays valid.
std::string_view Localized(Engine& engine, std::string_view id) {
  LocalizationManager* loc = LocalizationManager::Of(engine);
  return loc ? std::string_view(loc->GetString(id)) : id;
}

void AppendInt(std::string& out, int v) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%d", v);
  if (n > 0) out.append(buf, static_cast<size_t>(n));
}

// `pattern` with every "#" replaced by `value`.
void Fill(std::string_view pattern, std::string_view value, std::string& out) {
  // `out` is emptied before the pattern is read, so neither `pattern` nor `value` may point into
  // it.
  out.clear();
  for (char c : pattern) {
    if (c == '#') out += value;
    else
      out += c;
  }
}

}  // namespace

void DiaryView::FormatDate(const LocalDate& d, std::string& out) const {
  // The language's own CLDR patterns: "Mon, Jan 4 · 3:05 PM", "пн, 4 янв. · 15:05".
  LocalizationManager* loc = LocalizationManager::Of(engine());
  const cldr::LocaleData& locale = cldr::LocaleFor(loc ? loc->language() : SystemLanguage::English);
  out.clear();
  cldr::FormatMonthDay(locale, d, out);
  out += " \u00B7 ";
  cldr::FormatTimeOfDay(locale, d, out);
}

DiaryView::DiaryView() : alive_(std::make_shared<DiaryView*>(this)) {}

DiaryView::~DiaryView() { *alive_ = nullptr; }

void DiaryView::OnActivate() {
  dirty_ = true;
  // Taken only when the number of bars differs. Rebuild lowers the alpha of the bars, so reading
  // the colours again at a later activation would fade them twice: 1 to 0.35, then to about 0.12.
  // Null bars get an entry too, which keeps the indices aligned.
  if (barColors_.size() != bars.size()) {
    barColors_.clear();
    for (const Image* bar : bars) barColors_.push_back(bar ? bar->color() : Color{});
  }
  if (LocalizationManager* loc = LocalizationManager::Of(engine()); loc && loc != subscribedTo_) {
    subscribedTo_ = loc;
    std::weak_ptr<DiaryView*> alive = alive_;
    // The listener only sets the flag, so several loads within one frame cost a single rebuild.
    loc->onLoadComplete.AddListener([alive] {
      if (auto self = alive.lock(); self && *self) (*self)->dirty_ = true;
    });
  }
}

void DiaryView::OnLateFrame() {
  Engine& e = engine();
  const double now = e.time().utcNow();
  const int64_t today = LocalDateOf(static_cast<int64_t>(std::floor(now * 1000)), e.time()).dayNumber;
  // The day is compared as well because at local midnight the bars move on by one place even when
  // no session was added.
  if (!dirty_ && seenVersion_ == e.settings().diaryVersion() && seenDay_ == today) return;
  seenVersion_ = e.settings().diaryVersion();
  seenDay_ = today;
  dirty_ = false;
  Rebuild();
}

void DiaryView::Rebuild() {
  Engine& e = engine();
  const std::vector<DiaryEntry>& diary = e.settings().diary();
  SummarizeDays(diary, e.time().utcNow(), e.time(), days_);
  // This looks at the whole diary, not at the fourteen days: if its sessions are all older, the
  // chart stays visible with dots only, above a filled list.
  if (filled) filled->SetActive(!diary.empty());
  if (emptyLine) emptyLine->SetActive(diary.empty());

  float busiest = 0, fortnight = 0;
  for (const DiaryDay& d : days_) {
    busiest = std::max(busiest, d.seconds);
    fortnight += d.seconds;
  }
  for (int i = 0; i < kDays; ++i) {
    const DiaryDay& d = days_[static_cast<size_t>(i)];
    const bool any = d.sessions > 0;
    if (i < static_cast<int>(bars.size()) && bars[static_cast<size_t>(i)]) {
      Image* bar = bars[static_cast<size_t>(i)];
      bar->object().SetActive(any);
      // The shortest bar is the base and the share of the busiest day is added to it: with 8 and
      // 100, a day of 300 seconds against 1200 gets 8 + 92 * 0.25 = 31. When no day has counted
      // time, the height is 0 and nothing is divided by zero.
      const float h = busiest > 0 ? barMinHeight + (barMaxHeight - barMinHeight) * (d.seconds / busiest) : 0;
      if (RectTransform* rt = bar->object().GetComponent<RectTransform>()) rt->sizeDelta.y = h;
      if (steadinessTone && static_cast<size_t>(i) < barColors_.size()) {
        // A steadier day is a fuller colour; a day whose sessions never kept it keeps the plain one.
        const Color plain = barColors_[static_cast<size_t>(i)];
        // Starts from the recorded colour rather than the bar's current one, so repeated rebuilds
        // do not add up. A day that was steady half of its judged time gets 0.35 + 0.65 * 0.5 =
        // 0.675 of the plain alpha; without judged time there is no share to work out.
        Color c = plain;
        if (d.judgedSeconds > 0)
          c.a =
              plain.a * (kFaintestTone + (1 - kFaintestTone) * std::clamp(d.steadySeconds / d.judgedSeconds, 0.f, 1.f));
        bar->SetColor(c);
      }
    }
    if (i < static_cast<int>(dots.size()) && dots[static_cast<size_t>(i)])
      dots[static_cast<size_t>(i)]->object().SetActive(!any);
    if (i < static_cast<int>(dayNames.size()) && dayNames[static_cast<size_t>(i)])
      dayNames[static_cast<size_t>(i)]->SetText(Localized(engine(), kWeekdayIds[d.date.weekday]));
  }
  if (fortnightText) {
    part_.clear();
    // Whole minutes, but never "0" beside a bar: a fortnight with practice in it shows at least 1.
    const long minutes = std::lround(fortnight / 60);
    // 20 seconds round to 0 minutes and are shown as 1; 90 seconds round to 2.
    const int shown = static_cast<int>(fortnight > 0 ? std::max(1L, minutes) : 0L);
    if (LocalizationManager* loc = LocalizationManager::Of(engine())) {
      CountedText(*loc, "id_diary_fortnight", shown, scratch_);
      fortnightText->SetText(scratch_);
    }
  }

  for (int i = 0; i < kRows; ++i) {
    const bool shown = i < static_cast<int>(diary.size());
    if (i < static_cast<int>(rows.size()) && rows[static_cast<size_t>(i)])
      rows[static_cast<size_t>(i)]->SetActive(shown);
    if (!shown) continue;
    // The newest session is the last in the diary, so row 0 reads the final entry. Rows beyond the
    // diary's size have already been skipped; for them this unsigned index would wrap around.
    const DiaryEntry& s = diary[diary.size() - 1 - static_cast<size_t>(i)];
    if (i < static_cast<int>(rowDates.size()) && rowDates[static_cast<size_t>(i)]) {
      FormatDate(LocalDateOf(s.startMs, e.time()), scratch_);
      rowDates[static_cast<size_t>(i)]->SetText(scratch_);
    }
    if (i < static_cast<int>(rowValues.size()) && rowValues[static_cast<size_t>(i)]) {
      // The length in whole minutes, or in seconds under a minute; the size stays in the export.
      LocalizationManager* loc = LocalizationManager::Of(engine());
      // Rounded to seconds before the unit is chosen, so 59.6 seconds become "1 minute" and not
      // "60 seconds". Minutes then round half up: 89 seconds give 1, 90 give 2.
      const long long seconds = std::llround(std::max(0.f, s.seconds));
      if (loc && seconds < 60) CountedText(*loc, "id_seconds_count", seconds, scratch_);
      else if (loc)
        CountedText(*loc, "id_minutes_count", (seconds + 30) / 60, scratch_);
      else
        TouchSensor::FloatToTime(s.seconds, scratch_);
      // Rows from before the sensor kept it say nothing rather than a made-up figure.
      if (s.steadiness) {
        // Three buffers are in use at once: scratch_ already holds the length, part_ takes the
        // number and value_ the finished phrase.
        part_.clear();
        AppendInt(part_, static_cast<int>(std::lround(*s.steadiness)));
        Fill(Localized(engine(), "id_diary_steady"), part_, value_);
        scratch_ += "   ";
        scratch_ += value_;
      }
      rowValues[static_cast<size_t>(i)]->SetText(scratch_);
    }
  }
}

void DiaryView::OnExportTapped() {
  Engine& e = engine();
  // The file is named after the user's local day, which near midnight can differ from the UTC one.
  const LocalDate d = LocalDateOf(static_cast<int64_t>(std::floor(e.time().utcNow() * 1000)), e.time());
  char name[48];
  std::snprintf(name, sizeof name, "lull-diary-%04d-%02d-%02d.json", d.year, d.month, d.day);
  const DeviceServices::SavedFile saved = e.deviceServices().SaveFileForUser(name, DiaryJson(e.settings().diary()));
  // The file has been saved by now; a page without a status text still exports, just without an
  // answer.
  if (!exportStatus) return;
  if (saved.ok)
    SavedAnswer(saved.where, Localized(engine(), "id_diary_saved_in"), Localized(engine(), "id_diary_downloaded"),
                scratch_);
  else
    scratch_.assign(Localized(engine(), "id_diary_export_failed"));
  exportStatus->SetText(scratch_);
}

std::vector<float> DiaryView::barMinutes() const {
  std::vector<float> out;
  for (const DiaryDay& d : days_) out.push_back(d.seconds / 60);
  return out;
}

std::vector<std::string> DiaryView::listTexts() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Hidden rows are left out because Rebuild does not clear their texts, which may still show an
    // earlier session.
    if (!rows[i] || !rows[i]->activeSelf()) continue;
    std::string line = i < rowDates.size() && rowDates[i] ? rowDates[i]->text() : "";
    line += " | ";
    if (i < rowValues.size() && rowValues[i]) line += rowValues[i]->text();
    out.push_back(std::move(line));
  }
  return out;
}

void DiaryView::Inspect(Inspector& in) {
  // Nothing here marks the view dirty, so a changed height reaches the bars at the next rebuild.
  in.Field("barMaxHeight", barMaxHeight);
  in.Field("barMinHeight", barMinHeight);
  in.Property("barMinutes", barMinutes());
  in.Property("listTexts", listTexts());
  in.Property("exportStatus", exportStatus ? exportStatus->text() : std::string());
  in.Handler("OnExportTapped", [this](const nlohmann::json&) { OnExportTapped(); });
}

}  // namespace lull
